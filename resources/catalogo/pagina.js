// The catalogue page: the folder tree, the table of the files shown, the
// search, the sorting and the export. Only the rows on screen are in the
// document.
'use strict';
(() => {
  const C = RubricantoComune;

  // ---- The page's texts --------------------------------------------------------

  // The page is the same bytes whoever saved it and in whatever language;
  // it speaks its reader's, chosen as the programs choose theirs: the first
  // of the browser's languages that it has texts for, English for any other.
  const lingue = navigator.languages?.length ? navigator.languages : [navigator.language || ''];
  const linguaPagina = lingue.map(l => String(l).toLowerCase()).find(l => /^(it|en)(-|$)/.test(l)) || 'en';
  const italiano = linguaPagina.startsWith('it');
  document.documentElement.lang = italiano ? 'it' : 'en';
  const numero = new Intl.NumberFormat(italiano ? 'it-IT' : linguaPagina);
  const decimale = new Intl.NumberFormat(italiano ? 'it-IT' : linguaPagina, { maximumFractionDigits: 1 });
  function grandezza(b, byte) {
    const unita = [byte, 'kB', 'MB', 'GB', 'TB', 'PB'];
    let i = 0;
    while (b >= 1000 && i < unita.length - 1) {
      b /= 1000;
      i++;
    }
    return (i === 0 ? numero.format(b) : decimale.format(b)) + ' ' + unita[i];
  }
  const TESTI_ITALIANI = {
    titolo: radice => 'Catalogo di ' + radice,
    file: n => numero.format(n) + ' file',
    cartelle: n => numero.format(n) + (n === 1 ? ' cartella' : ' cartelle'),
    byte: b => grandezza(b, 'byte'),
    cerca: 'Cerca',
    campoRicerca: 'in',
    tuttiICampi: 'tutti i campi',
    titoloAlbero: 'Cartelle',
    sottocartelle: 'con le sottocartelle',
    esportaCsv: 'Esporta CSV',
    esportaTesto: 'Esporta testo',
    aiutoEsporta: 'Salva i file mostrati (la cartella o i risultati della ricerca), nell\'ordine mostrato',
    aiutoCerca: 'Cerca in tutto il catalogo, senza badare a maiuscole e accenti',
    apri: '[APRI]',
    colonnaApri: 'Apri',
    vistaCartella: (percorso, sotto) => 'File in ' + percorso + (sotto ? ' e nelle sottocartelle' : ''),
    vistaRicerca: testo => 'Risultati della ricerca di «' + testo + '»',
    nessunFile: 'Nessun file in questa cartella',
    nessunRisultato: 'Nessun file trovato',
    trovati: n => (n === 1 ? '1 file trovato' : numero.format(n) + ' file trovati'),
    ricercaInCorso: 'Ricerca in corso…',
    ordinamentoInCorso: 'Ordinamento in corso…',
    ordina: nome => 'Ordina per ' + nome,
    fileEsportato: 'catalogo',
    campo: nome => nome,
  };
  // The list's field names are its own bytes; an English reader sees them
  // as the wizard's English windows name them.
  const CAMPI_INGLESI = {
    'Nome file': 'File name', Dimensione: 'Size', 'Data creazione': 'Creation date', Percorso: 'Path',
    Volume: 'Volume', Titolo: 'Title', Artista: 'Artist', Album: 'Album', Anno: 'Year', Commento: 'Comment',
  };
  const TESTI_INGLESI = {
    titolo: radice => 'Catalogue of ' + radice,
    file: n => numero.format(n) + (n === 1 ? ' file' : ' files'),
    cartelle: n => numero.format(n) + (n === 1 ? ' folder' : ' folders'),
    byte: b => grandezza(b, b === 1 ? 'byte' : 'bytes'),
    cerca: 'Search',
    campoRicerca: 'in',
    tuttiICampi: 'all fields',
    titoloAlbero: 'Folders',
    sottocartelle: 'with subfolders',
    esportaCsv: 'Export CSV',
    esportaTesto: 'Export text',
    aiutoEsporta: 'Save the files shown (the folder or the search results), in the order shown',
    aiutoCerca: 'Search the whole catalogue, ignoring case and accents',
    apri: '[OPEN]',
    colonnaApri: 'Open',
    vistaCartella: (percorso, sotto) => 'Files in ' + percorso + (sotto ? ' and its subfolders' : ''),
    vistaRicerca: testo => 'Results of the search for “' + testo + '”',
    nessunFile: 'No files in this folder',
    nessunRisultato: 'No files found',
    trovati: n => (n === 1 ? '1 file found' : numero.format(n) + ' files found'),
    ricercaInCorso: 'Searching…',
    ordinamentoInCorso: 'Sorting…',
    ordina: nome => 'Sort by ' + nome,
    fileEsportato: 'catalogue',
    campo: nome => CAMPI_INGLESI[nome] || nome,
  };
  const TESTI = italiano ? TESTI_ITALIANI : TESTI_INGLESI;

  // ---- The data ------------------------------------------------------------------

  const elementoDati = document.getElementById('dati');
  const D = JSON.parse(elementoDati.textContent);
  // Parsed once: the document need not keep the text too.
  elementoDati.textContent = '';
  document.getElementById('app').hidden = false;
  const campi = D.campi.map(([nome, k]) => ({ nome: TESTI.campo(nome), k }));
  const madri = D.cartelle.madri;
  const nc = madri.length;
  const nomiCartelle = D.cartelle.nomi.split('\t');
  const inizio = new Int32Array(nc + 1);
  for (let c = 0; c < nc; c++) inizio[c + 1] = inizio[c] + D.file[c];
  const n = inizio[nc];
  const nomi = n ? D.colonne['1'].split('\t') : [];
  const dimensioni = D.colonne['2'];
  const date = D.colonne['3'];
  const testi = {};
  for (let k = 5; k <= 10; k++) {
    const col = D.colonne[k];
    if (!col) continue;
    const valori = n ? col.valori.split('\t') : [];
    testi[k] = col.indici ? r => valori[col.indici[r]] : valori.length === n ? r => valori[r] : () => valori[0];
  }

  // Each folder's files, its subfolders, and what is under it: the folders
  // come in tree order, so a folder's subtree is the folders from it up to
  // `oltre`, and their records one run from inizio[c].
  const cartellaDi = new Int32Array(n);
  for (let c = 0; c < nc; c++) cartellaDi.fill(c, inizio[c], inizio[c + 1]);
  const quanti = new Float64Array(nc);
  const peso = new Float64Array(nc);
  const oltre = new Int32Array(nc);
  const livello = new Int32Array(nc);
  const figliInizio = new Int32Array(nc + 1);
  const posto = new Int32Array(nc);
  for (let c = 0; c < nc; c++) {
    quanti[c] = D.file[c];
    oltre[c] = c + 1;
    if (c > 0) livello[c] = livello[madri[c]] + 1;
  }
  if (dimensioni) for (let r = 0; r < n; r++) if (typeof dimensioni[r] === 'number') peso[cartellaDi[r]] += dimensioni[r];
  for (let c = nc - 1; c > 0; c--) {
    const m = madri[c];
    quanti[m] += quanti[c];
    peso[m] += peso[c];
    if (oltre[c] > oltre[m]) oltre[m] = oltre[c];
    figliInizio[m + 1]++;
  }
  for (let c = 0; c < nc; c++) figliInizio[c + 1] += figliInizio[c];
  const figli = new Int32Array(Math.max(nc - 1, 0));
  {
    const prossimo = figliInizio.slice(0, nc);
    for (let c = 1; c < nc; c++) {
      const m = madri[c];
      posto[c] = prossimo[m] - figliInizio[m];
      figli[prossimo[m]++] = c;
    }
  }
  const haFigli = c => figliInizio[c + 1] > figliInizio[c];

  const percorsi = new Array(nc);
  const percorso = c => (percorsi[c] ??= c === 0 ? D.radice : percorso(madri[c]) + nomiCartelle[c] + '/');
  const indirizzi = new Array(nc);
  const indirizzo = c =>
    (indirizzi[c] ??= c === 0 ? D.grezzi.radice ?? C.codifica(D.radice)
      : indirizzo(madri[c]) + (D.grezzi.cartelle[c] ?? C.codifica(nomiCartelle[c])) + '/');

  // The file's link, as the design's links write it.
  function link(r) {
    let p = indirizzo(cartellaDi[r]) + (D.grezzi.file[r] ?? C.codifica(nomi[r]));
    while (p.startsWith('//')) p = p.slice(1);
    return 'file://' + p;
  }

  function testo(r, k) {
    switch (k) {
      case 1: return nomi[r];
      case 2: return C.dimensione(dimensioni[r], D.migliaia);
      case 3: return C.data(date[r], D.separatoreData);
      case 4: return percorso(cartellaDi[r]);
      default: return testi[k](r);
    }
  }

  // ---- Helpers ---------------------------------------------------------------------

  const $ = id => document.getElementById(id);
  function el(tag, attributi, figlio) {
    const e = document.createElement(tag);
    for (const [a, v] of Object.entries(attributi || {})) e.setAttribute(a, v);
    if (figlio !== undefined) e.append(figlio);
    return e;
  }
  const segnala = (nome, valore) => { document.documentElement.dataset[nome] = valore; };

  // ---- The worker that searches and sorts --------------------------------------------

  // From the page's own text; on the page itself where no worker can be made.
  function creaLavoro() {
    const codice = $('codice-comune').textContent + '\n' + $('codice-ricerca').textContent;
    const attese = new Map();
    let prossimo = 1;
    let porta;
    const ricevi = m => {
      if (m.tipo === 'pronto') {
        segnala('pronto', '1');
        return;
      }
      const risolvi = attese.get(m.id);
      attese.delete(m.id);
      if (risolvi) risolvi(m.righe);
    };
    try {
      const url = URL.createObjectURL(new Blob([codice], { type: 'text/javascript' }));
      const w = new Worker(url);
      w.onmessage = e => ricevi(e.data);
      porta = (m, da) => w.postMessage(m, da);
    } catch (e) {
      const finto = { postMessage: m => setTimeout(() => ricevi(m)) };
      new Function('self', codice)(finto);
      porta = m => setTimeout(() => finto.onmessage({ data: m }));
    }
    return {
      avvia(m, da) { porta(m, da); },
      chiedi(m, da) {
        m.id = prossimo++;
        return new Promise(risolvi => {
          attese.set(m.id, risolvi);
          porta(m, da);
        });
      },
    };
  }

  // ---- A list that draws only the rows on screen --------------------------------------

  // Browsers cap an element's height (Firefox at about 17.9 million pixels):
  // a longer list gets a shorter scroll range, each pixel of it standing for
  // several pixels of the list.
  const ALTEZZA_MASSIMA = 8000000;

  class ListaVirtuale {
    constructor(scorre, creaRiga, riempi) {
      this.scorre = scorre;
      this.creaRiga = creaRiga;
      this.riempi = riempi;
      this.conta = 0;
      this.righe = [];
      this.strato = el('div', { class: 'strato', role: 'none' });
      this.spazio = el('div', { role: 'none' });
      scorre.append(this.strato, this.spazio);
      const prova = creaRiga();
      this.strato.append(prova);
      this.h = prova.getBoundingClientRect().height || 26;
      prova.remove();
      this.atteso = -1;
      this.cimaAttesa = 0;
      this.inAttesa = false;
      scorre.addEventListener('scroll', () => this.pianifica());
      new ResizeObserver(() => this.imposta(this.conta)).observe(scorre);
    }

    vista() { return this.scorre.clientHeight; }
    totale() { return this.conta * this.h; }
    corsa() { return Math.max(Math.min(this.totale(), ALTEZZA_MASSIMA) - this.vista(), 0); }

    // The list's pixel at the top of the view.
    cima() {
      const corsa = this.corsa();
      const eccesso = Math.max(this.totale() - this.vista(), 0);
      if (corsa === 0) return 0;
      const s = this.scorre.scrollTop;
      if (s === this.atteso) return this.cimaAttesa;
      return Math.min(s, corsa) / corsa * eccesso;
    }

    vaiA(cima) {
      const corsa = this.corsa();
      const eccesso = Math.max(this.totale() - this.vista(), 0);
      cima = Math.max(0, Math.min(cima, eccesso));
      this.scorre.scrollTop = eccesso === 0 ? 0 : cima / eccesso * corsa;
      this.atteso = this.scorre.scrollTop;
      this.cimaAttesa = cima;
      this.disegna();
    }

    // Scrolls just enough for row i to be whole on screen.
    mostraRiga(i) {
      const cima = this.cima();
      const alto = i * this.h;
      if (alto < cima) this.vaiA(alto);
      else if (alto + this.h > cima + this.vista()) this.vaiA(alto + this.h - this.vista());
      else this.disegna();
    }

    righePerPagina() { return Math.max(1, Math.floor(this.vista() / this.h)); }

    imposta(conta) {
      this.conta = conta;
      this.spazio.style.height = Math.max(Math.min(this.totale(), ALTEZZA_MASSIMA) - this.vista(), 0) + 'px';
      this.atteso = -1;
      this.disegna(true);
    }

    pianifica() {
      if (this.inAttesa) return;
      this.inAttesa = true;
      requestAnimationFrame(() => {
        this.inAttesa = false;
        this.disegna();
      });
    }

    disegna(tutto) {
      const cima = this.cima();
      const prima = Math.floor(cima / this.h);
      const quante = Math.min(Math.ceil(this.vista() / this.h) + 1, Math.max(this.conta - prima, 0));
      while (this.righe.length < quante) {
        const riga = this.creaRiga();
        riga.indice = -1;
        this.righe.push(riga);
        this.strato.append(riga);
      }
      for (let j = 0; j < this.righe.length; j++) {
        const riga = this.righe[j];
        const i = prima + j;
        if (j >= quante) {
          riga.hidden = true;
          riga.indice = -1;
          continue;
        }
        riga.hidden = false;
        riga.style.transform = 'translateY(' + (i * this.h - cima) + 'px)';
        if (tutto || riga.indice !== i) {
          riga.indice = i;
          this.riempi(riga, i);
        }
      }
    }

    // The drawn row of list index i, if on screen.
    riga(i) { return this.righe.find(r => r.indice === i && !r.hidden); }

    // The list index of a drawn row an event came from.
    indiceDa(evento) {
      const riga = evento.target.closest('.riga');
      return riga && riga.indice >= 0 ? riga.indice : -1;
    }
  }

  // ---- What is shown ------------------------------------------------------------------

  const stato = {
    cartella: 0,
    sotto: true,
    ricerca: '',
    campo: 0,
    ordine: null,        // {k, giu}, or the list's order
    base: new Int32Array(0),
    righe: new Int32Array(0),
    attiva: 0,
    occupato: '',
  };
  const lavoro = creaLavoro();

  // ---- The table -------------------------------------------------------------------------

  const colonnaApri = !campi.some(c => c.k === 1);
  const colonne = (colonnaApri ? [{ nome: TESTI.colonnaApri, k: 0 }] : []).concat(campi);
  const larghezza = k => ({ 0: '5em', 1: 'minmax(12em, 3fr)', 2: '9em', 3: '13em', 4: 'minmax(12em, 3fr)', 9: '5em' })[k] ||
    'minmax(6em, 1fr)';
  const numerica = k => k === 2 || k === 3;
  const griglia = $('griglia');
  griglia.style.setProperty('--colonne', colonne.map(c => larghezza(c.k)).join(' '));
  griglia.setAttribute('aria-colcount', colonne.length);

  const testata = $('testata');
  const pulsantiOrdine = [];
  colonne.forEach((c, j) => {
    const cella = el('div', { role: 'columnheader', 'aria-colindex': j + 1 });
    if (numerica(c.k)) cella.className = 'numero';
    if (c.k > 0) {
      // Reached from the table with the arrows, not with Tab.
      const b = el('button', { type: 'button', tabindex: '-1', title: TESTI.ordina(c.nome) }, c.nome);
      b.addEventListener('click', () => cambiaOrdine(c.k));
      pulsantiOrdine.push([c.k, cella, b]);
      cella.append(b);
    } else {
      cella.append(c.nome);
    }
    testata.append(cella);
  });

  function creaRigaFile() {
    const riga = el('div', { class: 'riga', role: 'row' });
    colonne.forEach((c, j) => {
      const cella = el('span', { role: 'gridcell', 'aria-colindex': j + 1 });
      if (numerica(c.k)) cella.className = 'numero';
      if (c.k <= 1) cella.append(el('a', { tabindex: '-1' }));
      riga.append(cella);
    });
    return riga;
  }

  function riempiRigaFile(riga, i) {
    const r = stato.righe[i];
    riga.id = 'riga-' + i;
    riga.setAttribute('aria-rowindex', i + 2);
    riga.classList.toggle('attiva', i === stato.attiva);
    const celle = riga.children;
    for (let j = 0; j < colonne.length; j++) {
      const k = colonne[j].k;
      if (k <= 1) {
        const a = celle[j].firstChild;
        a.textContent = k === 0 ? TESTI.apri : nomi[r];
        a.href = link(r);
      } else {
        celle[j].textContent = testo(r, k);
      }
    }
  }

  const corpo = $('corpo');
  const tabella = new ListaVirtuale(corpo, creaRigaFile, riempiRigaFile);

  function disegnaTabella() {
    griglia.setAttribute('aria-rowcount', stato.righe.length + 1);
    if (stato.attiva >= stato.righe.length) stato.attiva = Math.max(stato.righe.length - 1, 0);
    tabella.imposta(stato.righe.length);
    aggiornaAttiva();
    for (const [k, cella] of pulsantiOrdine)
      cella.setAttribute('aria-sort', stato.ordine && stato.ordine.k === k ? (stato.ordine.giu ? 'descending' : 'ascending') : 'none');
    let vuoto = $('vuoto');
    if (stato.righe.length === 0) {
      if (!vuoto) corpo.append(vuoto = el('p', { id: 'vuoto', class: 'vuoto' }));
      vuoto.textContent = stato.ricerca ? TESTI.nessunRisultato : TESTI.nessunFile;
    } else if (vuoto) {
      vuoto.remove();
    }
  }

  function aggiornaAttiva() {
    for (const riga of tabella.righe) riga.classList.toggle('attiva', riga.indice === stato.attiva);
    if (stato.righe.length && tabella.riga(stato.attiva)) griglia.setAttribute('aria-activedescendant', 'riga-' + stato.attiva);
    else griglia.removeAttribute('aria-activedescendant');
  }

  function vaiARiga(i) {
    if (stato.righe.length === 0) return;
    stato.attiva = Math.max(0, Math.min(i, stato.righe.length - 1));
    tabella.mostraRiga(stato.attiva);
    aggiornaAttiva();
  }

  griglia.addEventListener('keydown', e => {
    if (e.target !== griglia) return;
    const pagina = tabella.righePerPagina();
    const passi = { ArrowDown: 1, ArrowUp: -1, PageDown: pagina, PageUp: -pagina };
    if (e.key === 'ArrowUp' && (stato.attiva === 0 || stato.righe.length === 0)) pulsantiOrdine[0]?.[2].focus();
    else if (e.key in passi) vaiARiga(stato.attiva + passi[e.key]);
    else if (e.key === 'Home') vaiARiga(0);
    else if (e.key === 'End') vaiARiga(stato.righe.length - 1);
    else if (e.key === 'Enter' && stato.righe.length) {
      tabella.mostraRiga(stato.attiva);
      tabella.riga(stato.attiva)?.querySelector('a').click();
    } else return;
    e.preventDefault();
  });
  // The columns' titles: left and right between them, down back to the rows;
  // Enter or Space sorts.
  testata.addEventListener('keydown', e => {
    const i = pulsantiOrdine.findIndex(p => p[2] === document.activeElement);
    if (i < 0) return;
    if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
      const j = i + (e.key === 'ArrowLeft' ? -1 : 1);
      if (j >= 0 && j < pulsantiOrdine.length) pulsantiOrdine[j][2].focus();
    } else if (e.key === 'ArrowDown' || e.key === 'Escape') {
      griglia.focus();
    } else return;
    e.preventDefault();
    e.stopPropagation();
  });
  corpo.addEventListener('mousedown', e => {
    const i = tabella.indiceDa(e);
    if (i < 0) return;
    stato.attiva = i;
    aggiornaAttiva();
    griglia.focus({ preventScroll: true });
  });
  tabella.scorre.addEventListener('scroll', () => requestAnimationFrame(aggiornaAttiva));

  // ---- The tree ------------------------------------------------------------------------------

  const aperte = new Uint8Array(nc);
  aperte[0] = 1;
  let visibili = new Int32Array(0);
  let attivaAlbero = 0;
  const albero = $('albero');

  function calcolaVisibili() {
    const v = [];
    const pila = [0];
    while (pila.length) {
      const c = pila.pop();
      v.push(c);
      if (!aperte[c]) continue;
      for (let i = figliInizio[c + 1] - 1; i >= figliInizio[c]; i--) pila.push(figli[i]);
    }
    visibili = Int32Array.from(v);
  }

  function creaRigaCartella() {
    const riga = el('div', { class: 'riga', role: 'treeitem' });
    riga.append(el('span', { class: 'apri', 'aria-hidden': 'true' }), el('span', { class: 'nome' }),
      el('span', { class: 'conta' }));
    return riga;
  }

  function riempiRigaCartella(riga, i) {
    const c = visibili[i];
    riga.id = 'cartella-' + i;
    riga.style.setProperty('--livello', livello[c]);
    riga.setAttribute('aria-level', livello[c] + 1);
    riga.setAttribute('aria-setsize', c === 0 ? 1 : figliInizio[madri[c] + 1] - figliInizio[madri[c]]);
    riga.setAttribute('aria-posinset', c === 0 ? 1 : posto[c] + 1);
    riga.setAttribute('aria-selected', String(c === stato.cartella && !stato.ricerca));
    if (haFigli(c)) riga.setAttribute('aria-expanded', String(!!aperte[c]));
    else riga.removeAttribute('aria-expanded');
    riga.classList.toggle('attiva', i === attivaAlbero);
    const [apri, nome, conta] = riga.children;
    apri.textContent = haFigli(c) ? (aperte[c] ? '▾' : '▸') : '';
    nome.textContent = c === 0 ? D.radice : nomiCartelle[c];
    conta.textContent = TESTI.file(quanti[c]) + (dimensioni ? ' · ' + TESTI.byte(peso[c]) : '');
  }

  const listaAlbero = new ListaVirtuale(albero, creaRigaCartella, riempiRigaCartella);

  function disegnaAlbero() {
    listaAlbero.imposta(visibili.length);
    aggiornaAttivaAlbero();
  }

  function aggiornaAttivaAlbero() {
    for (const riga of listaAlbero.righe) riga.classList.toggle('attiva', riga.indice === attivaAlbero);
    if (listaAlbero.riga(attivaAlbero)) albero.setAttribute('aria-activedescendant', 'cartella-' + attivaAlbero);
    else albero.removeAttribute('aria-activedescendant');
  }

  function vaiACartella(i) {
    attivaAlbero = Math.max(0, Math.min(i, visibili.length - 1));
    listaAlbero.mostraRiga(attivaAlbero);
    aggiornaAttivaAlbero();
  }

  function apriChiudi(c, apri) {
    if (!haFigli(c) || !!aperte[c] === apri) return;
    const attiva = visibili[attivaAlbero];
    aperte[c] = apri ? 1 : 0;
    calcolaVisibili();
    attivaAlbero = Math.max(visibili.indexOf(attiva), 0);
    disegnaAlbero();
    listaAlbero.mostraRiga(attivaAlbero);
  }

  albero.addEventListener('keydown', e => {
    const c = visibili[attivaAlbero];
    const pagina = listaAlbero.righePerPagina();
    const passi = { ArrowDown: 1, ArrowUp: -1, PageDown: pagina, PageUp: -pagina };
    if (e.key in passi) vaiACartella(attivaAlbero + passi[e.key]);
    else if (e.key === 'Home') vaiACartella(0);
    else if (e.key === 'End') vaiACartella(visibili.length - 1);
    else if (e.key === 'ArrowRight') {
      if (haFigli(c) && !aperte[c]) apriChiudi(c, true);
      else if (haFigli(c)) vaiACartella(attivaAlbero + 1);
    } else if (e.key === 'ArrowLeft') {
      if (aperte[c] && haFigli(c)) apriChiudi(c, false);
      else if (c > 0) vaiACartella(visibili.indexOf(madri[c]));
    } else if (e.key === 'Enter' || e.key === ' ') {
      scegliCartella(c);
    } else return;
    e.preventDefault();
  });
  albero.addEventListener('click', e => {
    const i = listaAlbero.indiceDa(e);
    if (i < 0) return;
    attivaAlbero = i;
    const c = visibili[i];
    if (e.target.classList.contains('apri')) apriChiudi(c, !aperte[c]);
    else scegliCartella(c);
    aggiornaAttivaAlbero();
  });

  // ---- Views, search and order -------------------------------------------------------------------

  function intervallo(da, a) {
    const r = new Int32Array(a - da);
    for (let i = 0; i < r.length; i++) r[i] = da + i;
    return r;
  }

  function mostraTitolo() {
    $('vista').textContent = stato.ricerca ? TESTI.vistaRicerca(stato.ricerca)
      : TESTI.vistaCartella(percorso(stato.cartella), stato.sotto);
    $('conteggio').textContent = stato.occupato ||
      (stato.ricerca ? (stato.righe.length ? TESTI.trovati(stato.righe.length) : TESTI.nessunRisultato)
        : TESTI.file(stato.righe.length));
  }

  let versione = 0;

  // The rows of the view (records in list order), then in the order asked.
  async function mostra(base) {
    const mia = ++versione;
    stato.base = base;
    let righe = base;
    if (stato.ordine && base.length > 1) {
      stato.occupato = TESTI.ordinamentoInCorso;
      mostraTitolo();
      righe = await lavoro.chiedi({ tipo: 'ordina', righe: base.slice(), campo: stato.ordine.k, giu: stato.ordine.giu });
      if (mia !== versione) return;
    }
    stato.occupato = '';
    stato.righe = righe;
    stato.attiva = 0;
    corpo.scrollTop = 0;
    disegnaTabella();
    listaAlbero.disegna(true);
    mostraTitolo();
    segnala('ricerca', stato.ricerca);
    segnala('righe', String(righe.length));
  }

  function mostraCartella() {
    const c = stato.cartella;
    mostra(intervallo(inizio[c], stato.sotto ? inizio[oltre[c]] : inizio[c + 1]));
  }

  function scegliCartella(c) {
    stato.cartella = c;
    if (stato.ricerca) {
      $('cerca').value = '';
      stato.ricerca = '';
    }
    mostraCartella();
  }

  // One search at a time; what is typed meanwhile is searched next.
  let cercando = false;
  async function cerca() {
    const testoCercato = $('cerca').value;
    if (testoCercato.trim() === '') {
      stato.ricerca = '';
      mostraCartella();
      return;
    }
    if (cercando) return;
    cercando = true;
    ++versione;
    stato.occupato = TESTI.ricercaInCorso;
    mostraTitolo();
    const campo = stato.campo;
    const righe = await lavoro.chiedi({ tipo: 'cerca', testo: testoCercato, campo });
    cercando = false;
    if ($('cerca').value !== testoCercato || stato.campo !== campo) {
      cerca();
      return;
    }
    stato.ricerca = testoCercato;
    mostra(righe);
  }

  function cambiaOrdine(k) {
    const o = stato.ordine;
    if (!o || o.k !== k) stato.ordine = { k, giu: false };
    else if (!o.giu) stato.ordine = { k, giu: true };
    else stato.ordine = null;
    mostra(stato.base);
  }

  // ---- Export -------------------------------------------------------------------------------------------

  function esporta(csv) {
    const quota = s => (/[",\r\n]/.test(s) || /^\s|\s$/.test(s) ? '"' + s.replace(/"/g, '""') + '"' : s);
    const unisci = csv ? v => v.map(quota).join(',') : v => v.join('\t');
    const parti = [unisci(campi.map(c => c.nome))];
    for (const r of stato.righe) parti.push(unisci(campi.map(c => testo(r, c.k))));
    const contenuto = (csv ? '\ufeff' : '') + parti.join('\r\n') + '\r\n';
    const blob = new Blob([contenuto], { type: csv ? 'text/csv;charset=utf-8' : 'text/plain;charset=utf-8' });
    const a = el('a', { href: URL.createObjectURL(blob), download: TESTI.fileEsportato + (csv ? '.csv' : '.txt') });
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }

  // ---- Start ---------------------------------------------------------------------------------------------

  document.title = TESTI.titolo(D.radice);
  $('titolo').textContent = TESTI.titolo(D.radice);
  $('riepilogo').textContent = TESTI.file(n) + ' · ' + TESTI.cartelle(nc) + (dimensioni ? ' · ' + TESTI.byte(peso[0]) : '');
  $('etichetta-cerca').textContent = TESTI.cerca;
  $('cerca').title = TESTI.aiutoCerca;
  $('etichetta-campo').textContent = TESTI.campoRicerca;
  $('titolo-albero').textContent = TESTI.titoloAlbero;
  $('etichetta-sottocartelle').textContent = TESTI.sottocartelle;
  $('esporta-csv').textContent = TESTI.esportaCsv;
  $('esporta-testo').textContent = TESTI.esportaTesto;
  $('esporta-csv').title = $('esporta-testo').title = TESTI.aiutoEsporta;
  const scelta = $('campo-ricerca');
  scelta.append(el('option', { value: '0' }, TESTI.tuttiICampi));
  for (const c of campi) scelta.append(el('option', { value: String(c.k) }, c.nome));

  $('cerca').addEventListener('input', cerca);
  scelta.addEventListener('change', () => {
    stato.campo = Number(scelta.value);
    if ($('cerca').value.trim()) cerca();
  });
  $('sottocartelle').addEventListener('change', e => {
    stato.sotto = e.target.checked;
    if (!stato.ricerca) mostraCartella();
  });
  $('esporta-csv').addEventListener('click', () => esporta(true));
  $('esporta-testo').addEventListener('click', () => esporta(false));

  calcolaVisibili();
  disegnaAlbero();
  stato.sotto = $('sottocartelle').checked;
  mostraCartella();
  segnala('caricato', '1');

  // The worker gets the data once the first rows are on screen.
  requestAnimationFrame(() => setTimeout(() => {
    const colonneLavoro = {};
    const da = [];
    for (const c of campi) {
      let v = D.colonne[c.k];
      if ((c.k === 2 || c.k === 3) && v.every(x => typeof x === 'number')) {
        v = Float64Array.from(v);
        da.push(v.buffer);
      }
      colonneLavoro[c.k] = v;
    }
    if (!colonneLavoro[1]) colonneLavoro[1] = D.colonne['1'];
    lavoro.avvia({
      tipo: 'dati', campi: campi.map(c => c.k), colonne: colonneLavoro, madri, nomiCartelle: D.cartelle.nomi,
      radice: D.radice, inizio, migliaia: D.migliaia, separatoreData: D.separatoreData, lingua: navigator.language,
    }, da);
  }));
})();
