<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="it">
<context>
    <name>Batch</name>
    <message>
        <source>è una directory, non un file</source>
        <translation>is a folder, not a file</translation>
    </message>
    <message>
        <source>è una FIFO (pipe con nome), non un file regolare</source>
        <translation>is a FIFO (named pipe), not a regular file</translation>
    </message>
    <message>
        <source>è un dispositivo, non un file regolare</source>
        <translation>is a device, not a regular file</translation>
    </message>
    <message>
        <source>è un socket, non un file regolare</source>
        <translation>is a socket, not a regular file</translation>
    </message>
    <message>
        <source>non è un file regolare</source>
        <translation>is not a regular file</translation>
    </message>
    <message>
        <source>è più grande di 16 MiB: non è un file di impostazioni</source>
        <translation>is larger than 16 MiB: it is not a settings file</translation>
    </message>
    <message>
        <source>Errore di scrittura sullo standard output: %1</source>
        <translation>Error writing to standard output: %1</translation>
    </message>
    <message>
        <source>il segnale %1</source>
        <translation>signal %1</translation>
    </message>
    <message>
        <source>(usare --yes per sostituirlo)</source>
        <translation>(use --yes to replace it)</translation>
    </message>
    <message>
        <source>Interrotto da %1</source>
        <translation>Interrupted by %1</translation>
    </message>
    <message>
        <source>: il file è rimasto com&apos;era.</source>
        <translation>: the file was left as it was.</translation>
    </message>
    <message>
        <source>: nessun file è stato scritto.</source>
        <translation>: no file was written.</translation>
    </message>
    <message>
        <source>--set vuole NOME=VALORE: %1</source>
        <translation>--set needs NAME=VALUE: %1</translation>
    </message>
    <message>
        <source>tipo di output sconosciuto: %1</source>
        <translation>unknown output kind: %1</translation>
    </message>
    <message>
        <source>--jobs vuole un numero da 1 a 256: %1</source>
        <translation>--jobs needs a number from 1 to 256: %1</translation>
    </message>
    <message>
        <source>NOME=VALORE</source>
        <translation>NAME=VALUE</translation>
    </message>
    <message>
        <source>--set vuole NOME=VALORE</source>
        <translation>--set needs NAME=VALUE</translation>
    </message>
    <message>
        <source>imposta una chiave dopo la lettura del file</source>
        <translation>sets a key after the file is read</translation>
    </message>
    <message>
        <source>TIPO PERCORSO</source>
        <translation>KIND PATH</translation>
    </message>
    <message>
        <source>--save vuole TIPO e PERCORSO</source>
        <translation>--save needs KIND and PATH</translation>
    </message>
    <message>
        <source>salva la lista; TIPO: text, html, html-links, append, xml,
catalogo (pagina HTML con ricerca, albero e ordinamento)
(senza --save la lista va sullo standard output). Il file
è controllato prima di leggere le cartelle: la cartella
deve esistere e accettare un file nuovo, o il file essere
scrivibile. Oltre il limite di dimensione dei file di
ulimit la scrittura fallisce come su un disco pieno.</source>
        <translation>saves the list; KIND: text, html, html-links, append, xml,
catalogo (an HTML page with search, tree and sorting)
(without --save the list goes to standard output). The
file is checked before any folder is read: its folder
must exist and take a new file, or the file must be
writable. Past the file size limit of ulimit the write
fails as on a full disk.</translation>
    </message>
    <message>
        <source>CAMPO</source>
        <translation>FIELD</translation>
    </message>
    <message>
        <source>--link vuole il nome di un campo</source>
        <translation>--link needs the name of a field</translation>
    </message>
    <message>
        <source>campo del link per html-links: [APRI] (predefinito) o il
nome di un campo scelto</source>
        <translation>the field that carries the link, for html-links: [APRI]
(the default) or the name of a chosen field</translation>
    </message>
    <message>
        <source>sostituisce un file esistente (il vecchio resta intero
finché la lista nuova non è completa e sul disco); senza
--yes neanche un file apparso durante il giro è sostituito</source>
        <translation>replaces an existing file (the old one stays whole until
the new list is complete and on the disk); without --yes
not even a file that appeared during the walk is replaced</translation>
    </message>
    <message>
        <source>--jobs vuole un numero da 1 a 256</source>
        <translation>--jobs needs a number from 1 to 256</translation>
    </message>
    <message>
        <source>legge le cartelle con N thread in tutto (da 1 a 256);
1 è il giro con un solo thread; senza --jobs il numero è
scelto da sé: uno per processore (almeno 2), e fino a 16
mentre aspettano il disco; su un disco di rete da 16 a 32,
e fino a 64 mentre aspettano. La lista è la stessa byte
per byte.</source>
        <translation>reads the folders with N threads in all (1 to 256); 1 is
the walk with a single thread; without --jobs the number
is chosen by itself: one per processor (at least 2), and
up to 16 while they wait for the disk; on a network disk
16 to 32, and up to 64 while they wait. The list is the
same byte for byte.</translation>
    </message>
    <message>
        <source>non mostra l&apos;avanzamento del giro (file trovati, cartelle,
tempo, cartella in corso), che va su standard error, riscritto
sulla stessa riga, solo quando standard error è un terminale</source>
        <translation>shows no progress of the walk (files found, folders,
time, folder being read), which goes to standard error,
rewritten on the same line, only when standard error is
a terminal</translation>
    </message>
    <message>
        <source>Uso: rubricanto-batch IMPOSTAZIONI</source>
        <translation>Usage: rubricanto-batch SETTINGS</translation>
    </message>
    <message>
        <source>opzione sconosciuta: %1</source>
        <translation>unknown option: %1</translation>
    </message>
    <message>
        <source>argomento in più: %1</source>
        <translation>extra argument: %1</translation>
    </message>
    <message>
        <source>manca il file delle impostazioni</source>
        <translation>the settings file is missing</translation>
    </message>
    <message>
        <source>--link vale solo con --save html-links</source>
        <translation>--link only goes with --save html-links</translation>
    </message>
    <message>
        <source>Impossibile leggere il file delle impostazioni &quot;%1&quot;: %2</source>
        <translation>Cannot read the settings file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>--set: chiave sconosciuta &quot;%1&quot;</source>
        <translation>--set: unknown key &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--set %1: il valore contiene un ritorno a capo</source>
        <translation>--set %1: the value holds a line break</translation>
    </message>
    <message>
        <source>--link: &quot;%1&quot; non è uno dei campi scelti (FASE3_CONTENUTI)</source>
        <translation>--link: &quot;%1&quot; is not one of the chosen fields (FASE3_CONTENUTI)</translation>
    </message>
    <message>
        <source>il percorso del file è vuoto</source>
        <translation>the path of the file is empty</translation>
    </message>
    <message>
        <source>Crea la lista dei file come la procedura guidata di Rubricanto, partendo da un
file di impostazioni NOME=valore (le diciotto chiavi FASE0 ... FASE4_SEPARATORE,
più FASE3_TAG_COMPLETI; righe vuote e righe che iniziano con # sono ignorate).
Solo un file regolare, fino a 16 MiB (un BOM UTF-8 all&apos;inizio è ignorato); una
riga con un byte NUL è rifiutata. FASE3_LUNGHEZZA assente vale Variabile;
FASE3_CONTENUTI deve nominare almeno un campo.
</source>
        <translation>Makes the list of files as Rubricanto&apos;s wizard does, from a settings file of
NAME=value lines (the eighteen keys FASE0 ... FASE4_SEPARATORE, and
FASE3_TAG_COMPLETI; empty lines and lines that begin with # are ignored). Only
a regular file of up to 16 MiB (a UTF-8 BOM at its start is ignored); a line
with a NUL byte is refused. An absent FASE3_LUNGHEZZA means Variabile;
FASE3_CONTENUTI must name at least one field.
</translation>
    </message>
    <message>
        <source>  FASE3_TAG_COMPLETI=TRUE
                      se si cercano solo i file di un formato audio (una sola
                      maschera: *.mp3, *.flac, *.ogg, *.opus, *.m4a, *.wma,
                      *.ape, *.wv, *.mpc, *.aiff, *.wav...), legge titolo,
                      artista, album, anno e commento dal tag completo: negli
                      MP3 il tag ID3v2 all&apos;inizio del file (un campo che non
                      ha è preso dall&apos;ID3v1), negli altri il tag del formato
                      (commenti Vorbis, MP4, ASF, APEv2, ID3v2, INFO); testi
                      interi, in ogni codifica. Assente o FALSE: solo l&apos;ID3v1
                      degli MP3. FASE3_ID3V2, il nome di prima, vale quando
                      FASE3_TAG_COMPLETI manca.
</source>
        <translation>  FASE3_TAG_COMPLETI=TRUE
                      when only the files of one audio format are searched
                      for (one mask: *.mp3, *.flac, *.ogg, *.opus, *.m4a,
                      *.wma, *.ape, *.wv, *.mpc, *.aiff, *.wav...), reads
                      the title, artist, album, year and comment from the
                      full tag: in MP3 files the ID3v2 tag at the start of
                      the file (a field it lacks is taken from the ID3v1),
                      in the others the format&apos;s tag (Vorbis comments, MP4,
                      ASF, APEv2, ID3v2, INFO); whole texts, in any
                      encoding. Absent or FALSE: only the ID3v1 of MP3
                      files. FASE3_ID3V2, its former name, counts when
                      FASE3_TAG_COMPLETI is absent.
</translation>
    </message>
    <message>
        <source>Stato di uscita: 0 fatto; 1 nessun elemento trovato (nessun file scritto);
2 argomenti o impostazioni errati, o un file di destinazione che non si può
scrivere o che esiste già senza --yes; 3 una directory o un file non si è potuto
leggere o scrivere: una cartella che non si è potuta aprire o leggere (lasciata
fuori), un file di cui non si sono letti i dati o l&apos;ID3 (nella lista con i valori
di sempre) sono detti ciascuno su una riga dello standard error, e la lista è
comunque salvata;
129, 130, 143 interrotto da SIGHUP, SIGINT, SIGTERM (nessun file scritto).
</source>
        <translation>Exit status: 0 done; 1 nothing found (no file written); 2 wrong arguments or
settings, or a target file that cannot be written or that exists without
--yes; 3 a folder or a file could not be read or written: a folder that could
not be opened or read (left out) and a file whose data or ID3 tag could not be
read (in the list with the usual values) are each told on a line of standard
error, and the list is saved all the same;
129, 130, 143 interrupted by SIGHUP, SIGINT, SIGTERM (no file written).
</translation>
    </message>
</context>
<context>
    <name>Motore</name>
    <message>
        <source>ElencoFile: troppe cartelle</source>
        <translation>ElencoFile: too many folders</translation>
    </message>
    <message>
        <source>Nome file</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Dimensione</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Data creazione</source>
        <translation>Creation date</translation>
    </message>
    <message>
        <source>Percorso</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Titolo</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Artista</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Anno</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Commento</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>FASE3_CONTENUTI: &quot;%1&quot; non è un campo (%2)</source>
        <translation>FASE3_CONTENUTI: &quot;%1&quot; is not a field (%2)</translation>
    </message>
    <message>
        <source>(FASE3_CONTENUTI: i campi della lista, ciascuno seguito da &quot;;&quot;)</source>
        <translation>(FASE3_CONTENUTI: the fields of the list, each followed by &quot;;&quot;)</translation>
    </message>
    <message>
        <source>FASE3_LUNGHEZZA: nessuno dei campi scelti ha una larghezza (Variabile, oppure NOME(LARGHEZZA); per ogni campo)</source>
        <translation>FASE3_LUNGHEZZA: none of the chosen fields has a width (Variabile, or NAME(WIDTH); for each field)</translation>
    </message>
    <message>
        <source>ATTENZIONE! Nessun elemento trovato!</source>
        <translation>WARNING! No items found!</translation>
    </message>
    <message>
        <source>manca il segno &quot;=&quot;</source>
        <translation>the &quot;=&quot; sign is missing</translation>
    </message>
    <message>
        <source>la riga contiene un byte NUL</source>
        <translation>the line holds a NUL byte</translation>
    </message>
    <message>
        <source>chiave sconosciuta &quot;%1&quot;</source>
        <translation>unknown key &quot;%1&quot;</translation>
    </message>
    <message>
        <source>il valore contiene un ritorno a capo</source>
        <translation>the value holds a line break</translation>
    </message>
    <message>
        <source>Alfabetico</source>
        <translation>Alphabetical</translation>
    </message>
    <message>
        <source>Provenienza</source>
        <translation>By folder</translation>
    </message>
    <message>
        <source>Variabile</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>%1 (lasciata fuori dalla lista)</source>
        <translation>%1 (left out of the list)</translation>
    </message>
    <message>
        <source>%1 (nella lista con dimensione 0 e la data di oggi)</source>
        <translation>%1 (in the list with size 0 and today&apos;s date)</translation>
    </message>
    <message>
        <source>La directory &quot;%1&quot; è più profonda di %2 livelli: non è stata letta</source>
        <translation>The folder &quot;%1&quot; is more than %2 levels deep: it was not read</translation>
    </message>
    <message>
        <source>Impossibile leggere i dati del file &quot;%1&quot;</source>
        <translation>Cannot read the data of the file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Alcune cartelle o alcuni file non si sono potuti leggere:</source>
        <translation>Some folders or files could not be read:</translation>
    </message>
    <message>
        <source>Attenzione, la directory di partenza non è specificata!</source>
        <translation>Warning: no start folder was given!</translation>
    </message>
    <message>
        <source>Attenzione, la directory di partenza non esiste!</source>
        <translation>Warning: the start folder does not exist!</translation>
    </message>
    <message>
        <source>Attenzione, l&apos;estensione dei file da ricercare non è specificata!</source>
        <translation>Warning: no file extension to search for was given!</translation>
    </message>
    <message>
        <source>Attenzione, l&apos;estensione dei file da ricercare non è corretta!</source>
        <translation>Warning: the file extension to search for is not valid!</translation>
    </message>
    <message>
        <source>Salvataggio effettuato.</source>
        <translation>List saved.</translation>
    </message>
    <message>
        <source>Errore! File non trovato!</source>
        <translation>Error! File not found!</translation>
    </message>
    <message>
        <source>Impossibile scrivere nel file specificato:<byte value="xd"/>
</source>
        <translation>Cannot write to the chosen file:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Attenzione: il file esiste già! Sovrascriverlo?</source>
        <translation>Warning: the file already exists! Replace it?</translation>
    </message>
    <message>
        <source>Attenzione: si sta per aggiungere la lista a &lt;%1&gt;, procedere?</source>
        <translation>Warning: the list is about to be added to &lt;%1&gt;. Go on?</translation>
    </message>
    <message>
        <source>Impossibile leggere l&apos;ID3 del file: <byte value="xd"/>
</source>
        <translation>Cannot read the ID3 tag of the file: <byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Lunghezza in caratteri - campo [%1]</source>
        <translation>Length in characters - field [%1]</translation>
    </message>
    <message>
        <source>Numero caratteri massimi per &quot;%1&quot;</source>
        <translation>Maximum number of characters for &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Qui imposti dove iniziare la ricerca dei<byte value="xd"/>
tuoi file di cui vuoi creare la lista.</source>
        <translation>Here you set where the search for the files<byte value="xd"/>
you want to list begins.</translation>
    </message>
    <message>
        <source>Qui imposti che tipo di file ricercare<byte value="xd"/>
specificandone una estensione (es: *.mp3),<byte value="xd"/>
e l&apos;ordinamento della lista.<byte value="xd"/>
Separare le estensioni con &quot;;&quot; per ricerche<byte value="xd"/>
multiple.</source>
        <translation>Here you set the kind of files to search for<byte value="xd"/>
by giving an extension (e.g. *.mp3), and<byte value="xd"/>
the order of the list.<byte value="xd"/>
Separate the extensions with &quot;;&quot; to search<byte value="xd"/>
for several kinds.</translation>
    </message>
    <message>
        <source>Qui decidi che dati vuoi inserire nella<byte value="xd"/>
lista che crei.</source>
        <translation>Here you decide which data go into<byte value="xd"/>
the list you create.</translation>
    </message>
    <message>
        <source>Attenzione, nessun dato selezionato!</source>
        <translation>Warning: no data selected!</translation>
    </message>
    <message>
        <source>Specificare la lunghezza dei singoli campi in caratteri;<byte value="xd"/>
saranno visualizzati i campi selezionati e per ognuno si<byte value="xd"/>
dovrà inserire il numero di caratteri MASSIMO; continuare?<byte value="xd"/>
(premendo NO la lunghezza rimarrà variabile)</source>
        <translation>Give the length of each field in characters;<byte value="xd"/>
the selected fields will be shown, and for each one<byte value="xd"/>
you enter the MAXIMUM number of characters. Go on?<byte value="xd"/>
(with No the length stays variable)</translation>
    </message>
    <message>
        <source>Seleziona tutto</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Deseleziona tutto</source>
        <translation>Deselect all</translation>
    </message>
    <message>
        <source>Campi fissi</source>
        <translation>Fixed-width fields</translation>
    </message>
    <message>
        <source>Campi variabili</source>
        <translation>Variable-width fields</translation>
    </message>
    <message>
        <source>Leggi i tag completi (ID3v2, FLAC, Ogg, MP4…)</source>
        <translation>Read the full tags (ID3v2, FLAC, Ogg, MP4…)</translation>
    </message>
    <message>
        <source>Qui selezioni il tipo di lista che sarà<byte value="xd"/>
creata, e se mantenere la lista precedente.</source>
        <translation>Here you choose the kind of list that will be<byte value="xd"/>
created, and whether to keep the previous list.</translation>
    </message>
    <message>
        <source>Lista Semplice</source>
        <translation>Simple list</translation>
    </message>
    <message>
        <source>Lista Fissa (senza separatore)</source>
        <translation>Fixed list (no separator)</translation>
    </message>
    <message>
        <source>Lista Personalizzata (separatore)</source>
        <translation>Custom list (separator)</translation>
    </message>
    <message>
        <source>Scegliere un tipo di separatore! (lo spazio non è ammesso)</source>
        <translation>Choose a separator! (a space is not allowed)</translation>
    </message>
    <message>
        <source>Specificare un separatore di un carattere! (lo spazio non è ammesso)</source>
        <translation>Give a separator of one character! (a space is not allowed)</translation>
    </message>
    <message>
        <source>Una volta letto il riepilogo e deciso<byte value="xd"/>
che le scelte sono corrette, non ti<byte value="xd"/>
resta che creare la lista.<byte value="xd"/>
Altrimenti puoi sempre tornare indietro<byte value="xd"/>
e modificare quello che vuoi.</source>
        <translation>Once you have read the summary and found<byte value="xd"/>
your choices right, all that is left is<byte value="xd"/>
to create the list.<byte value="xd"/>
Otherwise you can always go back<byte value="xd"/>
and change whatever you like.</translation>
    </message>
    <message>
        <source>La lista ora è pronta per essere salvata;<byte value="xd"/>
scegli il tipo di file in cui memorizzare<byte value="xd"/>
il risultato della tua ricerca e salva il<byte value="xd"/>
tutto dove più ti fa comodo.</source>
        <translation>The list is now ready to be saved;<byte value="xd"/>
choose the kind of file to keep the<byte value="xd"/>
result of your search in, and save it<byte value="xd"/>
wherever suits you best.</translation>
    </message>
    <message>
        <source>Si desidera veramente uscire dal programma?</source>
        <translation>Do you really want to quit the program?</translation>
    </message>
    <message>
        <source>Tag completi = SI</source>
        <translation>Full tags = YES</translation>
    </message>
    <message>
        <source>Impossibile accedere al drive specificato.</source>
        <translation>Cannot reach the chosen drive.</translation>
    </message>
    <message>
        <source>Qui puoi selezionare gli elementi che<byte value="xd"/>
compariranno nella lista, e deciderne<byte value="xd"/>
l&apos;ordinamento.</source>
        <translation>Here you can choose the items that<byte value="xd"/>
will appear in the list, and decide<byte value="xd"/>
their order.</translation>
    </message>
    <message>
        <source>Estrazione dati in corso...</source>
        <translation>Extracting data...</translation>
    </message>
    <message>
        <source>Errore! Creare la lista con ordinamento PER DIRECTORY (fase 2)!</source>
        <translation>Error! Create the list in order BY FOLDER (step 2)!</translation>
    </message>
    <message>
        <source>File trovati: %1</source>
        <translation>Files found: %1</translation>
    </message>
    <message>
        <source>Cartelle visitate: %1</source>
        <translation>Folders visited: %1</translation>
    </message>
    <message>
        <source>Cartella: %1</source>
        <translation>Folder: %1</translation>
    </message>
    <message>
        <source>Tempo trascorso: %1</source>
        <translation>Time taken: %1</translation>
    </message>
    <message>
        <source>%1 file trovati, %2 cartelle, %3</source>
        <translation>Files found: %1, folders: %2, %3</translation>
    </message>
    <message>
        <source>ICU: impossibile aprire la collazione</source>
        <translation>ICU: cannot open the collation</translation>
    </message>
    <message>
        <source>ICU: impossibile copiare la collazione</source>
        <translation>ICU: cannot copy the collation</translation>
    </message>
    <message>
        <source>errore %1</source>
        <translation>error %1</translation>
    </message>
    <message>
        <source>Impossibile leggere il file</source>
        <translation>Cannot read the file</translation>
    </message>
    <message>
        <source>Impossibile aprire la directory</source>
        <translation>Cannot open the folder</translation>
    </message>
    <message>
        <source>Impossibile leggere la directory</source>
        <translation>Cannot read the folder</translation>
    </message>
    <message>
        <source>Impossibile leggere il file &quot;%1&quot;: il file si è accorciato</source>
        <translation>Cannot read the file &quot;%1&quot;: the file got shorter</translation>
    </message>
    <message>
        <source>Impossibile leggere i dati del file</source>
        <translation>Cannot read the data of the file</translation>
    </message>
    <message>
        <source>Impossibile aprire il file</source>
        <translation>Cannot open the file</translation>
    </message>
    <message>
        <source>ICU: impossibile aprire la normalizzazione NFD</source>
        <translation>ICU: cannot open the NFD normalization</translation>
    </message>
    <message>
        <source>Errore di scrittura nel file</source>
        <translation>Error writing to the file</translation>
    </message>
    <message>
        <source>Impossibile completare la scrittura del file</source>
        <translation>Cannot finish writing the file</translation>
    </message>
    <message>
        <source>Impossibile creare il file</source>
        <translation>Cannot create the file</translation>
    </message>
    <message>
        <source>Impossibile sostituire il file</source>
        <translation>Cannot replace the file</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; è stato scritto solo in parte.</source>
        <translation>The file &quot;%1&quot; was only partly written.</translation>
    </message>
</context>
<context>
    <name>TDualListDlg</name>
    <message>
        <source>Scegli l&apos;ordine degli elementi in lista</source>
        <translation>Choose the order of the items</translation>
    </message>
    <message>
        <source>Lista &amp;Sorgente:</source>
        <translation>&amp;Source list:</translation>
    </message>
    <message>
        <source>Lista &amp;Destinazione:</source>
        <translation>&amp;Destination list:</translation>
    </message>
    <message>
        <source>Sposta i selezionati nella destinazione</source>
        <translation>Move the selected ones to the destination</translation>
    </message>
    <message>
        <source>Sposta tutti nella destinazione</source>
        <translation>Move all to the destination</translation>
    </message>
    <message>
        <source>Riporta i selezionati nella sorgente</source>
        <translation>Move the selected ones back to the source</translation>
    </message>
    <message>
        <source>Riporta tutti nella sorgente</source>
        <translation>Move all back to the source</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annulla</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>rubricanto::ui::Dialoghi</name>
    <message>
        <source>&amp;Apri</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Mostra nella cartella</source>
        <translation>&amp;Show in Folder</translation>
    </message>
</context>
<context>
    <name>rubricanto::ui::ErroreGenerale</name>
    <message>
        <source>Errore sconosciuto.</source>
        <translation>Unknown error.</translation>
    </message>
</context>
<context>
    <name>rubricanto::ui::FinestraFase</name>
    <message>
        <source>Impostazione dell&apos;ambiente di ricerca</source>
        <translation>Setting up the search</translation>
    </message>
    <message>
        <source>Selezione del tipo di file da ricercare</source>
        <translation>Choosing the kind of files to search for</translation>
    </message>
    <message>
        <source>Selezione del contenuto della lista</source>
        <translation>Choosing the contents of the list</translation>
    </message>
    <message>
        <source>Scelta del tipo di lista da creare</source>
        <translation>Choosing the kind of list to create</translation>
    </message>
    <message>
        <source>Riepilogo e creazione della lista</source>
        <translation>Summary and creation of the list</translation>
    </message>
    <message>
        <source>&amp;Successivo</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <source>Passa alla fase successiva</source>
        <translation>Go on to the next step</translation>
    </message>
    <message>
        <source>&amp;Fine</source>
        <translation>&amp;Finish</translation>
    </message>
    <message>
        <source>Crea la lista!</source>
        <translation>Create the list!</translation>
    </message>
    <message>
        <source>FASE %1</source>
        <translation>STEP %1</translation>
    </message>
    <message>
        <source>A&amp;iuto</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Fornisce aiuto su questa fase</source>
        <translation>Help on this step</translation>
    </message>
    <message>
        <source>&amp;Annulla</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Annulla la creazione della lista</source>
        <translation>Cancel creating the list</translation>
    </message>
    <message>
        <source>&amp;Precedente</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>Torna alla fase precedente</source>
        <translation>Go back to the previous step</translation>
    </message>
</context>
<context>
    <name>rubricanto::ui::TAboutBox</name>
    <message>
        <source>Informazioni su...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Icona di Rubricanto</source>
        <translation>Rubricanto icon</translation>
    </message>
    <message>
        <source>Nome del prodotto</source>
        <translation>Product name</translation>
    </message>
    <message>
        <source>Versione</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>versione (data)</source>
        <translation>version (date)</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>rubricanto::ui::TFrmAnteprima</name>
    <message>
        <source>Anteprima</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Lista creata</source>
        <translation>Created list</translation>
    </message>
    <message>
        <source>&amp;Trova:</source>
        <translation>&amp;Find:</translation>
    </message>
    <message>
        <source>Mostra solo le righe che contengono il testo (Ctrl+F)</source>
        <translation>Show only the lines that hold the text (Ctrl+F)</translation>
    </message>
    <message>
        <source>Mostra tutta la lista</source>
        <translation>Show the whole list</translation>
    </message>
    <message>
        <source>&amp;Pagina</source>
        <translation>&amp;Page</translation>
    </message>
    <message>
        <source>Numero della pagina da mostrare (Invio)</source>
        <translation>Number of the page to show (Enter)</translation>
    </message>
    <message>
        <source>prima pagina</source>
        <translation>first page</translation>
    </message>
    <message>
        <source>pagina precedente</source>
        <translation>previous page</translation>
    </message>
    <message>
        <source>&amp;Chiudi</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>pagina successiva</source>
        <translation>next page</translation>
    </message>
    <message>
        <source>ultima pagina</source>
        <translation>last page</translation>
    </message>
    <message>
        <source>di %1</source>
        <translation>of %1</translation>
    </message>
    <message>
        <source>%1 riga</source>
        <translation>%1 line</translation>
    </message>
    <message>
        <source>%1 righe</source>
        <translation>%1 lines</translation>
    </message>
    <message>
        <source>Nessuna riga trovata</source>
        <translation>No lines found</translation>
    </message>
    <message>
        <source>%1 riga trovata</source>
        <translation>%1 line found</translation>
    </message>
    <message>
        <source>%1 righe trovate</source>
        <translation>%1 lines found</translation>
    </message>
    <message>
        <source>Anteprima (%1/%2)</source>
        <translation>Preview (%1/%2)</translation>
    </message>
    <message>
        <source>Impossibile eseguire l&apos;applicazione associata.</source>
        <translation>Cannot run the associated application.</translation>
    </message>
    <message>
        <source>L&apos;elemento selezionato non fa parte della lista!</source>
        <translation>The selected item is not part of the list!</translation>
    </message>
</context>
<context>
    <name>rubricanto::ui::TFrmContenuti</name>
    <message>
        <source>Scegli il contenuto della lista</source>
        <translation>Choose the contents of the list</translation>
    </message>
    <message>
        <source>Informazioni &amp;contenute nella lista</source>
        <translation>&amp;Data in the list</translation>
    </message>
    <message>
        <source>Seleziona i dati da inserire</source>
        <translation>Select the data to put in</translation>
    </message>
    <message>
        <source>Scegli l&apos;ordine dei dati da inserire</source>
        <translation>Choose the order of the data</translation>
    </message>
    <message>
        <source>Leggi i &amp;tag completi
(ID3v2, FLAC, Ogg, MP4…)</source>
        <translation>Read the full &amp;tags
(ID3v2, FLAC, Ogg, MP4…)</translation>
    </message>
    <message>
        <source>Titolo, artista, album, anno e commento interi, dal tag del file (ID3v2, FLAC, Ogg, MP4, WMA, APE, WavPack, Musepack, AIFF, WAV)</source>
        <translation>The whole title, artist, album, year and comment, from the file&apos;s tag (ID3v2, FLAC, Ogg, MP4, WMA, APE, WavPack, Musepack, AIFF, WAV)</translation>
    </message>
</context>
<context>
    <name>rubricanto::ui::TFrmCreaLista</name>
    <message>
        <source>SI</source>
        <translation>YES</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>FASE %1</source>
        <translation>STEP %1</translation>
    </message>
    <message>
        <source>NESSUNO</source>
        <translation>NONE</translation>
    </message>
    <message>
        <source>Data creazione = %1</source>
        <translation>Creation date = %1</translation>
    </message>
    <message>
        <source>Directory = %1</source>
        <translation>Folder = %1</translation>
    </message>
    <message>
        <source>Volume = %1</source>
        <translation>Volume = %1</translation>
    </message>
    <message>
        <source>Sottodirectory = %1</source>
        <translation>Subfolders = %1</translation>
    </message>
    <message>
        <source>Tipo file = %1</source>
        <translation>File type = %1</translation>
    </message>
    <message>
        <source>Ordinamento = %1</source>
        <translation>Sort order = %1</translation>
    </message>
    <message>
        <source>Contenuti = %1</source>
        <translation>Contents = %1</translation>
    </message>
    <message>
        <source>Lunghezza = %1</source>
        <translation>Length = %1</translation>
    </message>
    <message>
        <source>Tipo lista = %1</source>
        <translation>List type = %1</translation>
    </message>
    <message>
        <source>Cancella lista = %1</source>
        <translation>Clear list = %1</translation>
    </message>
    <message>
        <source>Intestazione e Piede = %1</source>
        <translation>Header and footer = %1</translation>
    </message>
    <message>
        <source>Separatore = %1</source>
        <translation>Separator = %1</translation>
    </message>
    <message>
        <source>Controlla il riepilogo e crea la lista! </source>
        <translation>Check and create the list! </translation>
    </message>
    <message>
        <source>&amp;Riepilogo delle scelte effettuate:</source>
        <translation>&amp;Summary of your choices:</translation>
    </message>
</context>
<context>
    <name>rubricanto::ui::TFrmMain</name>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Rubricanto, il catalogo dei tuoi file</source>
        <translation>Rubricanto, the catalogue of your files</translation>
    </message>
    <message>
        <source>&amp;Crea la lista!</source>
        <translation>&amp;Create the list!</translation>
    </message>
    <message>
        <source>Inizia la creazione della lista</source>
        <translation>Start creating the list</translation>
    </message>
    <message>
        <source>IL CATALOGO DEI TUOI FILE</source>
        <translation>THE CATALOGUE OF YOUR FILES</translation>
    </message>
</context>
<context>
    <name>rubricanto::ui::TFrmPercorso</name>
    <message>
        <source>Scegli il percorso per la ricerca</source>
        <translation>Choose where to search</translation>
    </message>
    <message>
        <source>&amp;Directory di partenza</source>
        <translation>&amp;Start folder</translation>
    </message>
    <message>
        <source>Percorso da cui parte la ricerca</source>
        <translation>The folder where the search starts</translation>
    </message>
    <message>
        <source>Scegli drive e directory</source>
        <translation>Choose drive and folder</translation>
    </message>
    <message>
        <source>&amp;Volume</source>
        <translation>&amp;Volume</translation>
    </message>
    <message>
        <source>I&amp;ncludi le sottodirectory</source>
        <translation>Include s&amp;ubfolders</translation>
    </message>
    <message>
        <source>Include tutte le sottodirectory presenti nella directory di partenza</source>
        <translation>Includes every subfolder of the start folder</translation>
    </message>
</context>
<context>
    <name>rubricanto::ui::TFrmSalvaLista</name>
    <message>
        <source>FILE di TESTO</source>
        <translation>TEXT file</translation>
    </message>
    <message>
        <source>HTML in tabella</source>
        <translation>HTML table</translation>
    </message>
    <message>
        <source>HTML con links</source>
        <translation>HTML with links</translation>
    </message>
    <message>
        <source>Aggiungi ad un TXT</source>
        <translation>Add to a TXT</translation>
    </message>
    <message>
        <source>XML ad albero</source>
        <translation>XML tree</translation>
    </message>
    <message>
        <source>Catalogo HTML (con ricerca)</source>
        <translation>HTML catalogue (searchable)</translation>
    </message>
    <message>
        <source>Tutti i File (*.*)</source>
        <translation>All Files (*.*)</translation>
    </message>
    <message>
        <source>Salva la lista che hai creato</source>
        <translation>Save the list you created</translation>
    </message>
    <message>
        <source>La lista è stata creata con successo. Se si desidera avere una
anteprima, scegliere &quot;Anteprima&quot;.</source>
        <translation>The list has been created. If you want to see a
preview of it, choose &quot;Preview&quot;.</translation>
    </message>
    <message>
        <source>A&amp;nteprima</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <source>Mostra l&apos;anteprima della lista creata</source>
        <translation>Shows a preview of the created list</translation>
    </message>
    <message>
        <source>Altrimenti, scegliere un formato in cui salvare la lista e scegliere &quot;Salva&quot;.</source>
        <translation>Otherwise, choose a format to save the list in and choose &quot;Save&quot;.</translation>
    </message>
    <message>
        <source>&amp;Tipo di output per la lista</source>
        <translation>Output &amp;type for the list</translation>
    </message>
    <message>
        <source>Sceglie il formato in cui salvare la lista</source>
        <translation>Chooses the format to save the list in</translation>
    </message>
    <message>
        <source>&amp;Link attivo su:</source>
        <translation>&amp;Link on:</translation>
    </message>
    <message>
        <source>Scegli il campo sul quale inserire il Link</source>
        <translation>Choose the field to put the link on</translation>
    </message>
    <message>
        <source>A&amp;iuto</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Fornisce aiuto su questa fase</source>
        <translation>Help on this step</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Esce dal programma</source>
        <translation>Quits the program</translation>
    </message>
    <message>
        <source>&amp;Annulla</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Annulla la creazione della lista</source>
        <translation>Cancel creating the list</translation>
    </message>
    <message>
        <source>&amp;Precedente</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>Torna alla fase precedente</source>
        <translation>Go back to the previous step</translation>
    </message>
    <message>
        <source>&amp;Salva</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Effettua il salvataggio</source>
        <translation>Saves the list</translation>
    </message>
    <message>
        <source>Mostra opzioni Link</source>
        <translation>Show link options</translation>
    </message>
    <message>
        <source>File nella lista: %1</source>
        <translation>Files in the list: %1</translation>
    </message>
    <message>
        <source>Nascondi opzioni Link</source>
        <translation>Hide link options</translation>
    </message>
    <message>
        <source>Impossibile eseguire l&apos;applicazione associata.</source>
        <translation>Cannot run the associated application.</translation>
    </message>
    <message>
        <source>Impossibile mostrare la cartella del file.</source>
        <translation>Cannot show the file&apos;s folder.</translation>
    </message>
    <message>
        <source>Salva nel file di testo</source>
        <translation>Save as a text file</translation>
    </message>
    <message>
        <source>File di Testo (*.txt)</source>
        <translation>Text Files (*.txt)</translation>
    </message>
    <message>
        <source>Aggiungi ad un file di testo</source>
        <translation>Add to a text file</translation>
    </message>
    <message>
        <source>Salva nel file html</source>
        <translation>Save as an HTML file</translation>
    </message>
    <message>
        <source>File Html (*.htm)</source>
        <translation>HTML Files (*.htm)</translation>
    </message>
    <message>
        <source>Salva nel file xml</source>
        <translation>Save as an XML file</translation>
    </message>
    <message>
        <source>File Xml (*.xml)</source>
        <translation>XML Files (*.xml)</translation>
    </message>
    <message>
        <source>Salva il catalogo html</source>
        <translation>Save the HTML catalogue</translation>
    </message>
    <message>
        <source>File Html (*.html)</source>
        <translation>HTML Files (*.html)</translation>
    </message>
</context>
<context>
    <name>rubricanto::ui::TFrmSceltaDir</name>
    <message>
        <source>Seleziona la directory di partenza</source>
        <translation>Select the start folder</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>&amp;Drive</source>
        <translation>&amp;Drive</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annulla</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>rubricanto::ui::TFrmTipoFile</name>
    <message>
        <source>Scegli il tipo di file da ricercare</source>
        <translation>Choose the files to search for</translation>
    </message>
    <message>
        <source>&amp;Estensione dei file</source>
        <translation>File &amp;extension</translation>
    </message>
    <message>
        <source>Seleziona o inserisci l&apos;estensione</source>
        <translation>Select or type the extension</translation>
    </message>
    <message>
        <source>Ordinamento lista</source>
        <translation>List order</translation>
    </message>
    <message>
        <source>Scegli che ordinamento deve avere la lista</source>
        <translation>Choose how the list is sorted</translation>
    </message>
    <message>
        <source>&amp;Ordine alfabetico</source>
        <translation>&amp;Alphabetical order</translation>
    </message>
    <message>
        <source>Ordine per &amp;directory</source>
        <translation>Order by &amp;folder</translation>
    </message>
</context>
<context>
    <name>rubricanto::ui::TFrmTipoLista</name>
    <message>
        <source>Scegli il tipo di lista</source>
        <translation>Choose the kind of list</translation>
    </message>
    <message>
        <source>&amp;Tipo di lista</source>
        <translation>List &amp;type</translation>
    </message>
    <message>
        <source>Scegli il layout della lista che vuoi creare</source>
        <translation>Choose the layout of the list you want to create</translation>
    </message>
    <message>
        <source>&amp;Cancella la lista precedente</source>
        <translation>Clea&amp;r the previous list</translation>
    </message>
    <message>
        <source>Selezionalo se desideri cancellare la ricerca precedente</source>
        <translation>Tick it to clear the previous search</translation>
    </message>
    <message>
        <source>Con I&amp;ntestazione e Piede</source>
        <translation>With header and &amp;footer</translation>
    </message>
    <message>
        <source>Selezionalo se desideri aggiungere alla lista Intestazione e Piede</source>
        <translation>Tick it to add a header and a footer to the list</translation>
    </message>
    <message>
        <source>S&amp;eparatore</source>
        <translation>&amp;Separator</translation>
    </message>
    <message>
        <source>Scegli il tipo di separatore che verrà usato</source>
        <translation>Choose the separator to be used</translation>
    </message>
    <message>
        <source>(#9 = tabulazione)</source>
        <translation>(#9 = tab)</translation>
    </message>
</context>
</TS>
