// The catalogue's search and sorting, in a worker made from the page's own
// text (a page opened from file: cannot load a worker file), so that the
// page answers while they run. Messages, each answered once:
//   {tipo: 'dati', ...}                        the columns      -> {tipo: 'pronto'}
//   {tipo: 'cerca', id, testo, campo}          campo 0: all     -> {tipo: 'trovati', id, righe}
//   {tipo: 'ordina', id, righe, campo, giu}                     -> {tipo: 'ordinate', id, righe}
// `righe` are the records' indices (an Int32Array), found ones in record
// order.
'use strict';
(() => {
  const C = RubricantoComune;
  // Sets this small are sorted by comparing their values; larger ones by
  // each field's order of all the records, worked out once.
  const ORDINE_DIRETTO = 40000;
  const MOLTIPLICATORE = 2 ** 31;

  let d = null;
  let n = 0;
  let collatore = null;
  let cartellaDi = null;
  const valori = new Map();  // field -> how to read a record's value
  const indici = new Map();  // field -> the search's text of that field
  const ranghi = new Map();  // field -> each record's place in that field's order

  function percorsi() {
    const nomi = d.nomiCartelle.split('\t');
    const p = new Array(d.madri.length);
    for (let c = 0; c < p.length; c++) p[c] = c === 0 ? d.radice : p[d.madri[c]] + nomi[c] + '/';
    return p;
  }

  // How each field reads: {voci: the texts searched, tipo: what a found
  // text stands for (a record, a folder or a distinct value), di: the
  // record's entry, numeri: the numbers that order it}.
  function preparaValori() {
    for (const k of d.campi) {
      const col = d.colonne[k];
      if (k === 1) {
        valori.set(k, { voci: n ? col.split('\t') : [], tipo: 'voce' });
      } else if (k === 2 || k === 3) {
        const testo = k === 2 ? v => C.dimensione(v, d.migliaia) : v => C.data(v, d.separatoreData);
        const voci = new Array(n);
        for (let r = 0; r < n; r++) voci[r] = testo(col[r]);
        const numeri = new Float64Array(n);
        for (let r = 0; r < n; r++) numeri[r] = typeof col[r] === 'number' ? col[r] : Infinity;
        valori.set(k, { voci, tipo: 'voce', numeri });
      } else if (k === 4) {
        valori.set(k, { voci: percorsi(), tipo: 'cartella', di: cartellaDi });
      } else {
        const voci = n ? col.valori.split('\t') : [];
        if (col.indici) valori.set(k, { voci, tipo: 'valore', di: col.indici });
        else if (voci.length === n) valori.set(k, { voci, tipo: 'voce' });
        else valori.set(k, { voci, tipo: 'valore', di: new Int32Array(n) });
      }
    }
  }

  function testoDi(k, r) {
    const v = valori.get(k);
    return v.voci[v.tipo === 'voce' ? r : v.di[r]];
  }

  // ---- Search ----------------------------------------------------------------

  // One text per field, its entries joined by tabs (no shown text holds
  // one), and where each entry starts in it.
  function indice(k) {
    let ix = indici.get(k);
    if (ix) return ix;
    const v = valori.get(k);
    const testo = C.normalizza(v.voci.join('\t'));
    const inizi = new Int32Array(v.voci.length + 1);
    let p = -1;
    for (let e = 1; e < v.voci.length; e++) {
      p = testo.indexOf('\t', p + 1);
      inizi[e] = p + 1;
    }
    inizi[v.voci.length] = testo.length + 1;
    ix = { testo, inizi };
    indici.set(k, ix);
    return ix;
  }

  // Marks in `segnate` the entries of field k whose text holds q.
  function trovaVoci(k, q, segnate) {
    const { testo, inizi } = indice(k);
    let e = 0;
    for (let pos = testo.indexOf(q); pos >= 0; pos = testo.indexOf(q, inizi[e + 1])) {
      while (inizi[e + 1] <= pos) e++;
      segnate[e] = 1;
    }
  }

  function cerca(testo, campo) {
    const q = C.normalizza(testo.replace(/[\u0000-\u001f\u007f-\u009f]/g, ' '));
    const trovate = new Uint8Array(n);
    if (q === '') trovate.fill(1);
    for (const k of q === '' ? [] : campo ? [campo] : d.campi) {
      const v = valori.get(k);
      if (v.tipo === 'voce') {
        trovaVoci(k, q, trovate);
        continue;
      }
      const segnate = new Uint8Array(v.voci.length);
      trovaVoci(k, q, segnate);
      if (v.tipo === 'cartella') {
        for (let c = 0; c < segnate.length; c++) if (segnate[c]) trovate.fill(1, d.inizio[c], d.inizio[c + 1]);
      } else {
        for (let r = 0; r < n; r++) if (segnate[v.di[r]]) trovate[r] = 1;
      }
    }
    let quante = 0;
    for (let r = 0; r < n; r++) quante += trovate[r];
    const righe = new Int32Array(quante);
    for (let r = 0, i = 0; r < n; r++) if (trovate[r]) righe[i++] = r;
    return righe;
  }

  // ---- Sorting ---------------------------------------------------------------

  function confronto(k) {
    const v = valori.get(k);
    if (v.numeri) {
      const x = v.numeri;
      return (a, b) => (x[a] < x[b] ? -1 : x[a] > x[b] ? 1 : 0);
    }
    return (a, b) => collatore.compare(testoDi(k, a), testoDi(k, b));
  }

  // Each record's place in field k's order; equal values share it.
  function rango(k) {
    let r = ranghi.get(k);
    if (r) return r;
    const v = valori.get(k);
    const ordina = (quanti, confronta) => {
      const ordine = Array.from({ length: quanti }, (_, i) => i);
      ordine.sort((a, b) => confronta(a, b) || a - b);
      const posto = new Int32Array(quanti);
      for (let i = 1; i < quanti; i++)
        posto[ordine[i]] = posto[ordine[i - 1]] + (confronta(ordine[i - 1], ordine[i]) === 0 ? 0 : 1);
      return posto;
    };
    if (v.tipo === 'voce') {
      r = ordina(n, confronto(k));
    } else {
      const posto = ordina(v.voci.length, (a, b) => collatore.compare(v.voci[a], v.voci[b]));
      r = new Int32Array(n);
      for (let i = 0; i < n; i++) r[i] = posto[v.di[i]];
    }
    ranghi.set(k, r);
    return r;
  }

  function ordina(righe, k, giu) {
    if (righe.length <= ORDINE_DIRETTO || n >= 2 ** 22) {
      const confronta = confronto(k);
      const a = Array.from(righe);
      a.sort(giu ? (x, y) => confronta(y, x) || x - y : (x, y) => confronta(x, y) || x - y);
      return Int32Array.from(a);
    }
    // The place and the record packed in one number, sorted as numbers.
    const posto = rango(k);
    const chiavi = new Float64Array(righe.length);
    for (let i = 0; i < righe.length; i++) {
      const p = giu ? n - posto[righe[i]] : posto[righe[i]];
      chiavi[i] = p * MOLTIPLICATORE + righe[i];
    }
    chiavi.sort();
    const r = new Int32Array(righe.length);
    for (let i = 0; i < r.length; i++) r[i] = chiavi[i] % MOLTIPLICATORE;
    return r;
  }

  // ---- Messages ----------------------------------------------------------------

  self.onmessage = e => {
    const m = e.data;
    if (m.tipo === 'dati') {
      d = m;
      n = d.inizio[d.inizio.length - 1];
      collatore = new Intl.Collator(d.lingua || undefined);
      cartellaDi = new Int32Array(n);
      for (let c = 0; c + 1 < d.inizio.length; c++) cartellaDi.fill(c, d.inizio[c], d.inizio[c + 1]);
      preparaValori();
      for (const k of d.campi) indice(k);
      self.postMessage({ tipo: 'pronto' });
    } else if (m.tipo === 'cerca') {
      const righe = cerca(m.testo, m.campo);
      self.postMessage({ tipo: 'trovati', id: m.id, righe }, [righe.buffer]);
    } else if (m.tipo === 'ordina') {
      const righe = ordina(m.righe, m.campo, m.giu);
      self.postMessage({ tipo: 'ordinate', id: m.id, righe }, [righe.buffer]);
    }
  };
})();
