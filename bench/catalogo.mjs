// The catalogue page against the design's "HTML in tabella" and `tree -H`
// of the same tree, opened in the same browsers (Debian's chromium and
// firefox-esr through puppeteer-core: `npm ci` at the top of the tree).
//
//   node bench/catalogo.mjs [--files 200000,1000000] [--alberi /var/tmp] [--runs 3]
//        [--runs-lenti 1] [--browser chromium,firefox] [--limite 300] [--batch build/batch/rubricanto-batch]
//
// For each size it makes the tree when missing (genera_albero.py, shape
// "collezione", under --alberi), writes with rubricanto-batch (TZ=UTC) the
// text list, the HTML table and the catalogue of banco.py's fields (name,
// size, date, folder of the *.mp3 and *.mp2 files) and `tree -H` of the
// whole tree, then opens each page in a browser of its own, in rounds whose
// order turns from one round to the next, and prints one table per size:
//
//   first rows   from the start of the navigation to the first frame after
//                the one in which the first row (the catalogue's first data
//                row, the table's first <tr>, tree's first file link) has a
//                size: the first rows on screen
//   loaded       the load event's end: the page whole (for the catalogue,
//                and when the search is ready, "ricerca pronta")
//   memory       the peak of the proportional set size while the page loads
//                and is used: of the tab's process (the largest process that
//                shows pages: Chromium's renderer, Firefox's content
//                process), and of all the browser's processes
//   keystroke    the catalogue only: "citta" typed a key at a time, each key
//                from its keydown to the frame after its results are shown;
//                the slowest of the five keys
//
// A browser whose processes take more than --memoria-massima gigabytes
// (default 10) is closed: its figures not reached read "> limit", and its
// memory "> 10 GB". Each figure is the median over the runs. The design's table and tree's
// page, which take minutes at the larger sizes, run --runs-lenti times
// (default 1) when they are that large, and are left after --limite seconds.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const qui = path.dirname(new URL(import.meta.url).pathname);
const opzioni = {
  files: '200000,1000000', alberi: '/var/tmp', runs: '3', 'runs-lenti': '1', browser: 'chromium,firefox',
  limite: '300', 'memoria-massima': '10', batch: path.join(qui, '../build/batch/rubricanto-batch'),
};
for (let i = 2; i < process.argv.length; i += 2) opzioni[process.argv[i].slice(2)] = process.argv[i + 1];
const puppeteer = createRequire(path.join(qui, '../package.json'))('puppeteer-core');
const limite = Number(opzioni.limite) * 1000;
// A browser that takes more than this (the design's table of a million
// files would take tens of gigabytes) is closed, and the run counts as
// not finished.
const memoriaMassima = Number(opzioni['memoria-massima']) * 1e9;
const ambiente = { ...process.env, TZ: 'UTC' };

function esegui(comando, argomenti) {
  const r = spawnSync(comando, argomenti, { env: ambiente, encoding: 'utf8', maxBuffer: 1 << 26 });
  if (r.status !== 0) throw new Error(comando + ' ' + argomenti.join(' ') + ': ' + r.stderr + (r.error || ''));
  return r.stdout;
}

// ---- The pages ---------------------------------------------------------------------------------

function pagine(n) {
  const albero = path.join(opzioni.alberi, 'collezione-' + n);
  if (!fs.existsSync(albero)) esegui('python3', [path.join(qui, 'genera_albero.py'), albero, String(n), '--forma', 'collezione']);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rubricanto-catalogo-' + n + '-'));
  const imp = path.join(dir, 'impostazioni.txt');
  fs.writeFileSync(imp, esegui('python3', ['-c', `import sys; sys.path.insert(0, ${JSON.stringify(qui)}); import banco; ` +
    `sys.stdout.write(banco.impostazioni(${JSON.stringify(albero)}))`]));
  const file = {};
  for (const [tipo, nome] of [['text', 'lista.txt'], ['html', 'tabella.htm'], ['catalogo', 'catalogo.html']]) {
    file[tipo] = path.join(dir, nome);
    esegui(opzioni.batch, [imp, '--save', tipo, file[tipo]]);
  }
  file.tree = path.join(dir, 'tree.html');
  esegui('tree', ['-H', albero, '-o', file.tree, albero]);
  const righe = fs.readFileSync(file.text, 'latin1').split('\r\n').length - 1;
  return { dir, file, righe };
}

const TIPI = {
  catalogo: { nome: 'catalogo', selettore: '#corpo [role=row][aria-rowindex="2"]' },
  html: { nome: '"HTML in tabella"', selettore: 'table tr' },
  tree: { nome: '`tree -H`', selettore: 'a[href$=".mp3"]' },
};

// ---- The browser's memory --------------------------------------------------------------------------

// The proportional set size, in bytes, of `radice` and all its descendants,
// and the largest of one process that shows pages (a tab's).
function pss(radice) {
  const figli = new Map();
  for (const p of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(p)) continue;
    try {
      const stat = fs.readFileSync('/proc/' + p + '/stat', 'utf8');
      const madre = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!figli.has(madre)) figli.set(madre, []);
      figli.get(madre).push(Number(p));
    } catch { /* ended meanwhile */ }
  }
  let totale = 0;
  let scheda = 0;
  const pila = [radice];
  while (pila.length) {
    const p = pila.pop();
    try {
      const m = fs.readFileSync('/proc/' + p + '/smaps_rollup', 'utf8').match(/^Pss:\s+(\d+) kB/m);
      const comando = fs.readFileSync('/proc/' + p + '/cmdline', 'utf8');
      const byte = m ? Number(m[1]) * 1024 : 0;
      totale += byte;
      if (/--type=renderer|-contentproc.*\btab\b/.test(comando)) scheda = Math.max(scheda, byte);
    } catch { /* ended meanwhile */ }
    pila.push(...(figli.get(p) || []));
  }
  return [totale, scheda];
}

// ---- One run -----------------------------------------------------------------------------------------------

// The browser's program, found on PATH.
const trova = nomi => (process.env.PATH || '').split(':').flatMap(d => nomi.map(n => path.join(d, n)))
  .find(p => fs.existsSync(p));
const PROGRAMMI = { chromium: trova(['chromium', 'chromium-browser']), firefox: trova(['firefox-esr', 'firefox']) };

async function avvia(browser) {
  const profilo = fs.mkdtempSync(path.join(os.tmpdir(), 'rubricanto-profilo-'));
  const comuni = { headless: true, protocolTimeout: limite + 60000 };
  if (browser === 'firefox')
    return [await puppeteer.launch({ ...comuni, browser: 'firefox', executablePath: PROGRAMMI.firefox, userDataDir: profilo }), profilo];
  const argomenti = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--user-data-dir=' + profilo];
  if (process.getuid?.() === 0) argomenti.push('--no-sandbox');
  return [await puppeteer.launch({ ...comuni, executablePath: PROGRAMMI.chromium, args: argomenti }), profilo];
}

const attesa = ms => new Promise(r => setTimeout(r, ms));

async function giro(browser, tipo, file) {
  const [b, profilo] = await avvia(browser);
  const pid = b.process().pid;
  const picco = [0, 0];
  const campiona = () => pss(pid).forEach((v, i) => { picco[i] = Math.max(picco[i], v); });
  let troppa = false;
  const ogni = setInterval(() => {
    campiona();
    if (picco[0] > memoriaMassima && !troppa) {
      troppa = true;
      b.close().catch(() => {});
    }
  }, 250);
  const esito = { prime: Infinity, carica: Infinity, tasto: null };
  try {
    const p = await b.newPage();
    await p.setViewport({ width: 1280, height: 800 });
    await p.evaluateOnNewDocument(selettore => {
      const guarda = () => {
        const e = document.querySelector(selettore);
        if (e && e.getBoundingClientRect().height > 0) requestAnimationFrame(() => { window.__prime = performance.now(); });
        else requestAnimationFrame(guarda);
      };
      requestAnimationFrame(guarda);
      window.__latenze = [];
      document.addEventListener('keydown', e => { window.__tasto = e.timeStamp; }, true);
      document.addEventListener('keydown', () => {
        if (window.__osserva) return;
        window.__osserva = new MutationObserver(() => {
          const inizio = window.__tasto;
          requestAnimationFrame(() => setTimeout(() => window.__latenze.push(performance.now() - inizio)));
        });
        window.__osserva.observe(document.documentElement, { attributeFilter: ['data-ricerca'] });
      }, true);
    }, TIPI[tipo].selettore);
    const inizio = Date.now();
    p.goto(pathToFileURL(file).href, { timeout: 0 }).catch(() => {});
    const entro = async (f, ...a) => {
      const resto = limite - (Date.now() - inizio);
      if (resto <= 0) return false;
      try {
        await p.waitForFunction(f, { timeout: resto, polling: 100 }, ...a);
        return true;
      } catch { return false; }
    };
    if (await entro(() => window.__prime !== undefined)) esito.prime = await p.evaluate(() => window.__prime).catch(() => Infinity);
    if (await entro(() => performance.getEntriesByType('navigation')[0]?.loadEventEnd > 0))
      esito.carica = await p.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
    if (tipo === 'catalogo' && await entro(() => document.documentElement.dataset.pronto === '1')) {
      esito.pronta = await p.evaluate(() => performance.now());
      await p.focus('#cerca');
      for (const [i, c] of [...'citta'].entries()) {
        await p.keyboard.type(c);
        await entro(n => window.__latenze.length === n, i + 1);
        await attesa(100);
      }
      const latenze = await p.evaluate(() => window.__latenze);
      esito.tasto = Math.max(...latenze);
      esito.trovati = await p.$eval('#conteggio', e => e.textContent);
    }
    campiona();
  } finally {
    clearInterval(ogni);
    await b.close().catch(() => {});
    // A browser still busy with a very large page may outlive its close.
    try { process.kill(pid, 'SIGKILL'); } catch { /* already gone */ }
    fs.rmSync(profilo, { recursive: true, force: true });
  }
  [esito.memoria, esito.scheda] = picco;
  esito.troppa = troppa;
  return esito;
}

// ---- The table -----------------------------------------------------------------------------------------------

const mediana = v => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const secondi = ms => (ms === Infinity ? '> ' + opzioni.limite + ' s' : (ms / 1000).toFixed(2) + ' s');
const mb = byte => (byte / 1e6).toFixed(1) + ' MB';
const memoria = (v, chi) => (v.some(e => e.troppa) ? '> ' + opzioni['memoria-massima'] + ' GB, chiuso'
  : mb(mediana(v.map(e => e[chi]))));

const browser = opzioni.browser.split(',');
console.log('nproc ' + os.cpus().length + ', TZ=UTC, ' +
  browser.map(b => esegui(PROGRAMMI[b], ['--version']).trim()).join(', '));
for (const n of opzioni.files.split(',').map(Number)) {
  const { dir, file, righe } = pagine(n);
  const dimensioni = Object.fromEntries(Object.entries(file).map(([k, f]) => [k, fs.statSync(f).size]));
  const misure = {};
  const tipi = ['catalogo', 'html', 'tree'];
  for (let r = 0; r < Number(opzioni.runs); r++) {
    for (const br of browser) {
      for (let j = 0; j < tipi.length; j++) {
        const tipo = tipi[(j + r) % tipi.length];
        const lento = tipo !== 'catalogo' && n > 200000;
        if (lento && r >= Number(opzioni['runs-lenti'])) continue;
        const e = await giro(br, tipo, file[tipo === 'html' ? 'html' : tipo]);
        (misure[br + ' ' + tipo] ||= []).push(e);
        console.error(n, br, tipo, 'giro', r + 1, JSON.stringify(e));
      }
    }
  }
  console.log(`\n${n.toLocaleString('en')} files (${righe.toLocaleString('en')} rows); text list ${mb(dimensioni.text)}\n`);
  console.log('| browser | page | size | first rows | loaded | memory: tab / browser | keystroke (slowest of "citta") | runs |');
  console.log('|---|---|---|---|---|---|---|---|');
  for (const br of browser) {
    for (const tipo of tipi) {
      const v = misure[br + ' ' + tipo] || [];
      if (!v.length) continue;
      const carica = mediana(v.map(e => e.carica));
      const tasto = tipo === 'catalogo' ? mediana(v.map(e => e.tasto)).toFixed(0) + ' ms' : '';
      const pronta = tipo === 'catalogo' ? ' (ricerca pronta ' + secondi(mediana(v.map(e => e.pronta))) + ')' : '';
      console.log(`| ${br} | ${TIPI[tipo].nome} | ${mb(dimensioni[tipo === 'html' ? 'html' : tipo])} | ` +
        `${secondi(mediana(v.map(e => e.prime)))} | ${secondi(carica)}${pronta} | ` +
        `${memoria(v, 'scheda')} / ${memoria(v, 'memoria')} | ${tasto} | ${v.length} |`);
    }
  }
  fs.rmSync(dir, { recursive: true, force: true });
}
