// The catalogue page in a real browser, on pages written by rubricanto-batch
// over a small tree with odd names, and on a very long page:
//   node catalogo.mjs --browser chromium|firefox --batch BATCH --grande GRANDE
// Exits 77, with one line, when the modules or the browser are missing.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const opzioni = {};
for (let i = 2; i < process.argv.length; i += 2) opzioni[process.argv[i].slice(2)] = process.argv[i + 1];
const salta = motivo => {
  console.log(motivo + ': prova saltata');
  process.exit(77);
};

const richiedi = createRequire(new URL('../../package.json', import.meta.url));
let puppeteer;
try {
  puppeteer = richiedi('puppeteer-core');
} catch {
  salta('puppeteer-core non installato (npm ci nella cima dei sorgenti)');
}
const eseguibili = { chromium: ['chromium', 'chromium-browser'], firefox: ['firefox-esr', 'firefox'] }[opzioni.browser];
const eseguibile = (process.env.PATH || '').split(':').flatMap(d => eseguibili.map(e => path.join(d, e)))
  .find(p => fs.existsSync(p));
if (!eseguibile) salta(opzioni.browser + ' non trovato');

const radice = fs.mkdtempSync(path.join(os.tmpdir(), 'rubricanto-browser-'));
process.on('exit', () => fs.rmSync(radice, { recursive: true, force: true }));

// ---- The tree and its pages ------------------------------------------------------------

const musica = path.join(radice, 'Musica');
const b = s => Buffer.from(s);
// An ID3v1 block: title, artist, album and year in Windows-1252.
function id3(titolo) {
  const campo = (t, n) => { const x = Buffer.alloc(n); Buffer.from(t, 'latin1').copy(x); return x; };
  return Buffer.concat([b('TAG'), campo(titolo, 30), campo('Artista', 30), campo('Album', 30), campo('2003', 4),
    campo('', 30), Buffer.from([0])]);
}
// [folder, name bytes, size, modification date (UTC), ID3v1 title]
const FILE = [
  ['', b('a<b&c".mp3'), 4211, '2020-02-01T10:00:00Z', '</script><b>ciao'],
  ['', b('Città.mp3'), 12345678, '2019-01-31T10:00:00Z', 'Citt\xe0 di notte'],
  ['', b('tab\there.mp3'), 5, '2021-06-15T08:30:02Z', ''],
  ['', b('semi;colon.mp3'), 0, '2018-12-31T23:59:58Z', ''],
  ['', Buffer.concat([b('caf'), Buffer.from([0xe9]), b('.mp3')]), 77, '2003-05-28T14:03:06Z', ''],
  ['Città/Live', b('01 perché.mp3'), 1234, '2010-01-01T00:00:00Z', ''],
  ['Rock', b('x #1 100%.mp3'), 999, '2011-03-04T05:06:08Z', ''],
  ['</script>', b('dentro.mp3'), 10, '2012-07-08T09:10:12Z', ''],
];
for (const [cartella, nome, dimensione, data, titolo] of FILE) {
  const dir = Buffer.from(path.join(musica, cartella) + '/');
  fs.mkdirSync(dir, { recursive: true });
  const file = Buffer.concat([dir, nome]);
  const fd = fs.openSync(file, 'w');
  const tag = titolo ? id3(titolo) : Buffer.alloc(0);
  fs.ftruncateSync(fd, dimensione);
  if (tag.length && dimensione >= 128) fs.writeSync(fd, tag, 0, 128, dimensione - 128);
  fs.closeSync(fd);
  fs.utimesSync(file, new Date(data), new Date(data));
}

const impostazioni = path.join(radice, 'impostazioni.txt');
fs.writeFileSync(impostazioni, [
  'FASE1_DIRECTORY=' + musica, 'FASE1_SOTTODIRECTORY=TRUE', 'FASE2_TIPOFILE=*.mp3;', 'FASE2_ORDINAMENTO=Provenienza',
  'FASE3_CONTENUTI= Nome file;Dimensione;Data creazione;Percorso;Titolo;', 'FASE3_LUNGHEZZA=Variabile',
  'FASE4_CANCELLALISTA=TRUE', 'FASE4_INTESTAZIONE=FALSE', 'FASE4_SEPARATORE=;', ''].join('\n'));
function salva(tipo, nome) {
  const r = spawnSync(opzioni.batch, [impostazioni, '--save', tipo, path.join(radice, nome)], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return path.join(radice, nome);
}
const pagina = salva('catalogo', 'catalogo.html');
const tabella = salva('html', 'tabella.htm');
// Bytes as the lists show them: UTF-8 where it is valid, any other byte read
// as Windows-1252.
const CP1252 = '€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8dŽ\x8f\x90‘’“”•–—˜™š›œ\x9džŸ';
function testoSicuro(buf) {
  let r = '';
  for (let i = 0; i < buf.length;) {
    const c = buf[i];
    const n = c >= 0xf0 && c <= 0xf4 ? 3 : c >= 0xe0 ? (c <= 0xef ? 2 : 0) : c >= 0xc2 && c <= 0xdf ? 1 : 0;
    const pezzo = buf.subarray(i, i + n + 1);
    const d = n && pezzo.length === n + 1 ? new TextDecoder('utf-8', { fatal: true }) : null;
    try {
      if (d) {
        r += d.decode(pezzo);
        i += n + 1;
        continue;
      }
    } catch { /* not a whole character: the byte alone */ }
    r += c < 0x80 || c >= 0xa0 ? String.fromCharCode(c) : CP1252[c - 0x80];
    i++;
  }
  return r;
}
// The cells the text list shows: its lines cut at ';' (no name here holds
// one but "semi;colon.mp3", which is put back together).
const righeTesto = fs.readFileSync(salva('text', 'lista.txt'), 'latin1').split('\r\n').filter(Boolean).map(riga => {
  const t = testoSicuro(Buffer.from(riga, 'latin1')).split(';').slice(0, -1);
  if (t[0] === 'semi') t.splice(0, 2, 'semi;colon.mp3');
  return t.map((c, i) => (i === 1 ? c.trimStart() : c));
});
const grande = path.join(radice, 'grande.html');
assert.equal(spawnSync(opzioni.grande, [grande, '600000']).status, 0);

// ---- The browser -------------------------------------------------------------------------

// The browser is set to Italian, as an Italian reader's is: the page speaks
// the browser's language.
async function avvia(preferenze = {}) {
  const profilo = fs.mkdtempSync(path.join(radice, 'profilo-'));
  if (opzioni.browser === 'firefox')
    return puppeteer.launch({ browser: 'firefox', executablePath: eseguibile, headless: true, userDataDir: profilo,
      extraPrefsFirefox: { 'intl.accept_languages': 'it-IT, it', ...preferenze } });
  const argomenti = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--lang=it-IT', '--accept-lang=it-IT,it',
    '--user-data-dir=' + profilo];
  // Chromium will not start as root with its sandbox.
  if (process.getuid?.() === 0) argomenti.push('--no-sandbox');
  return puppeteer.launch({ executablePath: eseguibile, headless: true, args: argomenti });
}

// A page that asks for nothing but its own file: any other request is
// noted and refused.
async function apri(browser, url, lingue) {
  const p = await browser.newPage();
  // Another reader's languages, for the page to choose from.
  if (lingue)
    await p.evaluateOnNewDocument(l => {
      Object.defineProperty(navigator, 'languages', { get: () => l });
      Object.defineProperty(navigator, 'language', { get: () => l[0] });
    }, lingue);
  await p.setViewport({ width: 1200, height: 800 });
  const fuori = [];
  const errori = [];
  p.on('pageerror', e => errori.push(e.message));
  await p.setRequestInterception(true);
  const stato = { intercetta: true };
  p.on('request', r => {
    if (!stato.intercetta) return;
    const u = r.url();
    // The browser's own question for the site's icon is not the page's.
    if (u === url || u.startsWith('blob:') || u.startsWith('data:') || u === new URL('/favicon.ico', url).href)
      return r.continue();
    fuori.push(u);
    r.abort();
  });
  // What the page exports: the name offered and the bytes of its blob,
  // kept here instead of handed to the browser's downloads.
  await p.evaluateOnNewDocument(() => {
    const blob = new Map();
    const crea = URL.createObjectURL;
    URL.createObjectURL = b => {
      const u = crea(b);
      blob.set(u, b);
      return u;
    };
    window.__esportati = [];
    const clic = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (!this.hasAttribute('download')) return clic.call(this);
      blob.get(this.href).arrayBuffer().then(b => window.__esportati.push(
        [this.getAttribute('download'), new TextDecoder('utf-8', { ignoreBOM: true }).decode(b)]));
    };
  });
  await p.goto(url);
  await aspetta(p, "la ricerca pronta", () => document.documentElement.dataset.pronto === '1');
  return { p, fuori, errori, stato };
}

// The rows drawn (those the browser lays out: a row left over from an
// earlier view must not show).
const celle = p => p.$$eval('#corpo [role=row]', righe => righe.filter(r => r.getClientRects().length)
  .sort((a, b) => a.getAttribute('aria-rowindex') - b.getAttribute('aria-rowindex'))
  .map(r => [...r.children].map(c => c.textContent)));
const stato = p => p.evaluate(() => ({
  conteggio: document.getElementById('conteggio').textContent,
  vista: document.getElementById('vista').textContent,
  rowcount: document.getElementById('griglia').getAttribute('aria-rowcount'),
  ricerca: document.documentElement.dataset.ricerca,
}));
async function cerca(p, testo) {
  await p.$eval('#cerca', e => { e.value = ''; });
  await p.type('#cerca', testo);
  await aspetta(p, 'la ricerca di ' + testo, t => document.documentElement.dataset.ricerca === t, testo);
  return (await celle(p)).map(r => r[0]);
}
// Waits for `condizione` in the page, saying what was awaited when it times out.
async function aspetta(p, cosa, condizione, ...argomenti) {
  try {
    await p.waitForFunction(condizione, { timeout: 10000 }, ...argomenti);
  } catch (e) {
    throw new Error('atteso invano: ' + cosa + ' (' + JSON.stringify(await stato(p)) + ')');
  }
}
const tasto = async (p, ...tasti) => { for (const t of tasti) await p.keyboard.press(t); };
const fuoco = p => p.evaluate(() => document.activeElement.id);
const percorsoUrl = file => 'file://' + [...file].map(c =>
  /[A-Za-z0-9\-._~/!$'()*+,;=:@]/.test(String.fromCharCode(c)) ? String.fromCharCode(c)
    : '%' + c.toString(16).toUpperCase().padStart(2, '0')).join('');

const browser = await avvia();
let prove = 0;
async function prova(nome, f) {
  const inizio = Date.now();
  try {
    await f();
    prove++;
    console.log('ok ' + nome + ' (' + (Date.now() - inizio) + ' ms)');
  } catch (e) {
    console.error('NON RIUSCITA: ' + nome + '\n' + (e.stack || e));
    process.exitCode = 1;
  }
}

try {
  const url = pathToFileURL(pagina).href;
  const { p, fuori, errori } = await apri(browser, url);

  await prova('righe e celle come la lista di testo', async () => {
    assert.deepEqual(await celle(p), righeTesto);
    const s = await stato(p);
    assert.equal(s.rowcount, String(righeTesto.length + 1));
    assert.equal(s.conteggio, righeTesto.length + ' file');
    assert.equal(await p.evaluate(() => document.documentElement.lang), 'it');
    const indici = await p.$$eval('#corpo [role=row]', r => r.filter(x => x.getClientRects().length)
      .map(x => +x.getAttribute('aria-rowindex')));
    assert.deepEqual(indici.sort((a, b) => a - b), righeTesto.map((_, i) => i + 2));
  });

  await prova('albero con conteggi e ruoli', async () => {
    const voci = () => p.$$eval('#albero [role=treeitem]', r => r.filter(x => x.getClientRects().length).map(x => [x.children[1].textContent,
      x.children[2].textContent, x.getAttribute('aria-level'), x.getAttribute('aria-expanded')]));
    const prime = await voci();
    assert.equal(prime.length, 4);
    assert.deepEqual(prime[0], [musica + '/', '8 file · 12,4 MB', '1', 'true']);
    assert.deepEqual(prime.slice(1).map(v => v[0]).sort(), ['<', 'Città', 'Rock']);
    const citta = prime.find(v => v[0] === 'Città');
    assert.deepEqual(citta.slice(1), ['1 file · 1,2 kB', '2', 'false']);
    // Without the subfolders, the start folder's own five files.
    await p.click('#sottocartelle');
    await aspetta(p, "i file della sola radice", () => document.documentElement.dataset.righe === '5');
    assert.deepEqual((await celle(p)).map(r => r[0]), righeTesto.slice(0, 5).map(r => r[0]));
    await p.click('#sottocartelle');
    await aspetta(p, "le 8 righe con le sottocartelle", () => document.documentElement.dataset.righe === '8');
  });

  await prova('collegamenti ai byte dei nomi', async () => {
    const link = await p.$$eval('#corpo [role=row] a', a => a.map(x => [x.textContent, x.href]));
    for (const [cartella, nome] of FILE) {
      const file = Buffer.concat([Buffer.from(path.join(musica, cartella) + '/'), nome]);
      const mostrato = nome.toString('latin1') === 'caf\xe9.mp3' ? 'café.mp3' : nome.toString().replace('\t', ' ');
      assert.deepEqual(link.find(l => l[0] === mostrato), [mostrato, percorsoUrl(file)], mostrato);
    }
  });

  await prova('ricerca: accenti, maiuscole, caratteri speciali, un campo', async () => {
    assert.deepEqual((await cerca(p, 'citta')).sort(), ['01 perché.mp3', 'Città.mp3']);
    assert.equal((await stato(p)).conteggio, '2 file trovati');
    assert.deepEqual(await cerca(p, 'CAFÉ'), ['café.mp3']);
    assert.deepEqual(await cerca(p, 'cafe'), ['café.mp3']);
    assert.deepEqual(await cerca(p, '</script><b>'), ['a<b&c".mp3']);
    assert.deepEqual(await cerca(p, 'b&c"'), ['a<b&c".mp3']);
    assert.deepEqual(await cerca(p, 'tab here'), ['tab here.mp3']);
    assert.deepEqual(await cerca(p, 'semi;c'), ['semi;colon.mp3']);
    assert.deepEqual(await cerca(p, '/</script>/'), ['dentro.mp3']);
    assert.deepEqual(await cerca(p, 'di notte'), ['Città.mp3']);
    await p.select('#campo-ricerca', '1');
    await aspetta(p, "nessun file trovato nel nome", () => document.getElementById('conteggio').textContent === 'Nessun file trovato');
    await p.select('#campo-ricerca', '0');
    assert.deepEqual(await cerca(p, 'nessuno così'), []);
    assert.equal((await stato(p)).rowcount, '1');
    await p.$eval('#cerca', e => { e.value = ''; e.dispatchEvent(new Event('input')); });
    await aspetta(p, "le 8 righe della cartella", () => document.documentElement.dataset.righe === '8' && !document.documentElement.dataset.ricerca);
  });

  await prova('ordinamento: numeri, date, lingua', async () => {
    const colonna = async (testo, j) => {
      await p.$$eval('#testata button', (bb, t) => bb.find(x => x.textContent === t).click(), testo);
      await aspetta(p, "la fine dell'ordinamento", () => !document.getElementById('conteggio').textContent.includes('corso'));
      return (await celle(p)).map(r => r[j]);
    };
    const dimensioni = await colonna('Dimensione', 1);
    assert.deepEqual(dimensioni, ['0', '5', '10', '77', '999', '1234', '4211', '12345678']);
    assert.deepEqual(await colonna('Dimensione', 1), [...dimensioni].reverse());
    const giorno = t => t.replace(/^(\d\d)\/(\d\d)\/(\d{4}) (.*)$/, '$3$2$1 $4');
    const date = await colonna('Data creazione', 2);
    assert.deepEqual(date, [...date].sort((a, b) => (giorno(a) < giorno(b) ? -1 : 1)));
    assert.notDeepEqual(date, [...date].sort());
    const nomi = await colonna('Nome file', 0);
    assert.deepEqual(nomi, [...nomi].sort(new Intl.Collator().compare));
    const intestazione = await p.$$eval('#testata [role=columnheader]', c => c.map(x => x.getAttribute('aria-sort')));
    assert.deepEqual(intestazione, ['ascending', 'none', 'none', 'none', 'none']);
    await colonna('Nome file', 0);
    assert.deepEqual((await colonna('Nome file', 0)).length, 8);  // back to the list's order
    assert.deepEqual(await celle(p), righeTesto);
  });

  await prova('esportazione CSV e testo', async () => {
    await p.click('#esporta-csv');
    await p.click('#esporta-testo');
    await aspetta(p, "le due esportazioni", () => window.__esportati.length === 2);
    const [[nomeCsv, csv], [nomeTesto, testo]] = await p.evaluate(() => window.__esportati);
    assert.deepEqual([nomeCsv, nomeTesto], ['catalogo.csv', 'catalogo.txt']);
    const righeCsv = csv.split('\r\n');
    assert.equal(righeCsv[0], '\ufeffNome file,Dimensione,Data creazione,Percorso,Titolo');
    assert.equal(righeCsv[1], '"a<b&c"".mp3",4211,' + righeTesto[0].slice(2, 4).join(',') + ',</script><b>ciao');
    assert.equal(righeCsv.length, righeTesto.length + 2);
    assert.deepEqual(testo.split('\r\n').slice(1, -1), righeTesto.map(r => r.join('\t')));
  });

  if (opzioni.browser === 'chromium') {
    await prova('contrasto del testo almeno 4.5:1, chiaro e scuro', async () => {
      for (const schema of ['light', 'dark']) {
        await p.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: schema }]);
        const peggiore = await p.evaluate(() => {
          const rgb = c => c.match(/[\d.]+/g).map(Number);
          const lum = ([r, g, b]) => [r, g, b].map(v => (v /= 255) <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4)
            .reduce((s, v, i) => s + v * [0.2126, 0.7152, 0.0722][i], 0);
          const sfondo = e => {
            for (; e; e = e.parentElement) {
              const c = rgb(getComputedStyle(e).backgroundColor);
              if (c.length < 4 || c[3] > 0) return c.slice(0, 3);
            }
            return [255, 255, 255];
          };
          document.querySelector('#corpo .riga').classList.add('attiva');
          let min = [99, ''];
          for (const e of document.querySelectorAll('h1, h2, p, label, button, span, a, input, select, option')) {
            if (!e.textContent.trim() && e.tagName !== 'INPUT' || !e.getClientRects().length) continue;
            const a = lum(rgb(getComputedStyle(e).color)), b = lum(sfondo(e));
            const r = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
            if (r < min[0]) min = [r, e.tagName + '.' + e.className + ' ' + e.textContent.slice(0, 20)];
          }
          return min;
        });
        assert.ok(peggiore[0] >= 4.5, schema + ': ' + peggiore.join(' '));
      }
    });
  }

  await prova('solo tastiera', async () => {
    await p.click('#titolo');
    await tasto(p, 'Tab');
    assert.equal(await fuoco(p), 'cerca');
    await p.keyboard.type('rock');
    await aspetta(p, "la ricerca di rock", () => document.documentElement.dataset.ricerca === 'rock');
    assert.deepEqual((await celle(p)).map(r => r[0]), ['x #1 100%.mp3']);
    await tasto(p, 'Tab', 'Tab', 'Tab', 'Tab');  // the field, the two exports, the tree
    assert.equal(await fuoco(p), 'albero');
    // Down to "Città", open it, into "Live" and choose it.
    await tasto(p, 'ArrowDown');
    const attiva = () => p.$eval('#albero', a => document.getElementById(a.getAttribute('aria-activedescendant'))
      .children[1].textContent);
    while (await attiva() !== 'Città') await tasto(p, 'ArrowDown');
    await tasto(p, 'ArrowRight', 'ArrowRight');
    assert.equal(await attiva(), 'Live');
    await tasto(p, 'Enter');
    await aspetta(p, "la riga di Live", () => document.documentElement.dataset.righe === '1' && !document.documentElement.dataset.ricerca);
    assert.equal(await p.$eval('#cerca', e => e.value), '');
    await tasto(p, 'ArrowLeft', 'ArrowLeft');
    assert.equal(await attiva(), 'Città');
    await tasto(p, 'Home', 'Enter');
    await aspetta(p, "le 8 righe della radice", () => document.documentElement.dataset.righe === '8');
    // On to the table, past the box; up from the first row to the columns'
    // titles, where Enter sorts, and down again.
    await tasto(p, 'Tab');
    assert.equal(await fuoco(p), 'sottocartelle');
    await tasto(p, 'Tab');
    assert.equal(await fuoco(p), 'griglia');
    await tasto(p, 'ArrowUp', 'ArrowRight');
    assert.equal(await p.evaluate(() => document.activeElement.textContent), 'Dimensione');
    await tasto(p, 'Enter');
    await aspetta(p, "l'ordine per Dimensione", () => document.querySelector('#testata [aria-sort=ascending]')?.textContent === 'Dimensione');
    await tasto(p, 'ArrowDown');
    assert.equal(await fuoco(p), 'griglia');
    const attivaRiga = () => p.$eval('#griglia', g => g.getAttribute('aria-activedescendant'));
    await tasto(p, 'End');
    assert.equal(await attivaRiga(), 'riga-7');
    await tasto(p, 'Home', 'ArrowDown', 'ArrowDown', 'PageDown');
    assert.equal(await attivaRiga(), 'riga-7');
    await tasto(p, 'PageUp', 'ArrowDown');
    assert.equal(await attivaRiga(), 'riga-1');
    // Enter follows the row's link (noted, and not followed, here).
    const atteso = await p.$eval('#riga-1 a', a => a.href);
    await p.evaluate(() => document.addEventListener('click', e => {
      const a = e.target.closest('a');
      if (a) {
        window.__seguito = a.href;
        e.preventDefault();
      }
    }, { once: true }));
    await tasto(p, 'Enter');
    assert.equal(await p.evaluate(() => window.__seguito), atteso);
    assert.ok(atteso.endsWith('/tab%09here.mp3'), atteso);
  });

  await prova('nessuna richiesta fuori dal file, nessun errore', async () => {
    assert.deepEqual(fuori, []);
    assert.deepEqual(errori, []);
  });

  await p.close();

  await prova('la lingua del lettore: la prima che la pagina sa parlare, inglese per le altre', async () => {
    for (const [lingue, attesa] of [[['en-GB', 'it'], 'en'], [['de-DE', 'it-CH'], 'it'], [['fr-FR'], 'en'], [['it'], 'it']]) {
      const { p: q, errori: e } = await apri(browser, url, lingue);
      assert.equal(await q.evaluate(() => document.documentElement.lang), attesa, lingue.join());
      assert.deepEqual(e, []);
      if (lingue[0] === 'en-GB') {
        assert.equal((await stato(q)).conteggio, righeTesto.length + ' files');
        assert.deepEqual(await q.$$eval('#testata button', b => b.map(x => x.textContent)),
          ['File name', 'Size', 'Creation date', 'Path', 'Title']);
        assert.equal(await q.$eval('#albero [role=treeitem]', r => r.children[2].textContent), '8 files · 12.4 MB');
        await cerca(q, 'citta');
        assert.equal((await stato(q)).conteggio, '2 files found');
      }
      await q.close();
    }
  });

  await prova('senza JavaScript la pagina lo dice in italiano e in inglese', async () => {
    // Firefox's remote protocol cannot turn scripts off in a page: a
    // browser of its own with them off.
    const senza = opzioni.browser === 'firefox' ? await avvia({ 'javascript.enabled': false }) : browser;
    try {
      const q = await senza.newPage();
      if (senza === browser) await q.setJavaScriptEnabled(false);
      await q.goto(url);
      const testo = await q.$eval('body', e => e.innerText);
      assert.match(testo, /Questo catalogo di Rubricanto ha bisogno di JavaScript/);
      assert.match(testo, /This Rubricanto catalogue needs JavaScript/);
      assert.doesNotMatch(testo, /Cerca/);
      await q.close();
    } finally {
      if (senza !== browser) await senza.close();
    }
  });

  await prova('da un server web: la pagina del catalogo e la codifica delle due pagine HTML', async () => {
    const server = http.createServer((req, res) => {
      const file = { '/catalogo.html': pagina, '/tabella.htm': tabella }[req.url];
      if (!file) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': 'text/html' });  // no charset: the page must say it
      res.end(fs.readFileSync(file));
    });
    await new Promise(r => server.listen(0, '127.0.0.1', r));
    const base = 'http://127.0.0.1:' + server.address().port;
    try {
      const { p: q, fuori: altri, stato: s } = await apri(browser, base + '/catalogo.html');
      assert.deepEqual((await cerca(q, 'citta')).sort(), ['01 perché.mp3', 'Città.mp3']);
      assert.deepEqual(altri, []);
      s.intercetta = false;
      await q.setRequestInterception(false);
      await q.goto(base + '/tabella.htm');
      assert.equal(await q.evaluate(() => document.characterSet), 'UTF-8');
      assert.ok((await q.$eval('body', e => e.innerText)).includes('Città.mp3'));
      await q.close();
    } finally {
      server.close();
    }
  });

  await prova('600.000 righe: lo scorrimento arriva all\'ultima', async () => {
    const { p: q } = await apri(browser, pathToFileURL(grande).href);
    const ultima = async () => q.evaluate(() => {
      const righe = [...document.querySelectorAll('#corpo [role=row]')].filter(r => r.getClientRects().length);
      const r = righe.reduce((a, b) => (+a.getAttribute('aria-rowindex') > +b.getAttribute('aria-rowindex') ? a : b));
      const box = r.getBoundingClientRect(), vista = document.getElementById('corpo').getBoundingClientRect();
      return [r.getAttribute('aria-rowindex'), r.children[0].textContent, box.bottom <= vista.bottom + 0.5 && box.top >= vista.top];
    });
    assert.equal(await q.$eval('#griglia', g => g.getAttribute('aria-rowcount')), '600001');
    // With the scroll bar pulled to the bottom.
    await q.$eval('#corpo', c => { c.scrollTop = c.scrollHeight; });
    await aspetta(q, "l'ultima riga", () => document.querySelector('#corpo [aria-rowindex="600001"]'));
    assert.deepEqual(await ultima(), ['600001', 'file 600000.mp3', true]);
    const altezza = await q.$eval('#corpo', c => c.scrollHeight);
    assert.ok(altezza < 17e6, 'altezza ' + altezza);
    // With the keyboard: from the top, End, and back a row.
    await q.$eval('#corpo', c => { c.scrollTop = 0; });
    await q.focus('#griglia');
    await tasto(q, 'End');
    assert.deepEqual(await ultima(), ['600001', 'file 600000.mp3', true]);
    await tasto(q, 'ArrowUp');
    assert.equal(await q.$eval('#griglia', g => g.getAttribute('aria-activedescendant')), 'riga-599998');
    await q.close();
  });
} finally {
  await browser.close();
}
console.log(opzioni.browser + ': ' + prove + ' prove riuscite' + (process.exitCode ? ', alcune no' : ''));
