// What the catalogue page and its search worker share: how a value is
// shown, how a text is made ready for a search, how a name becomes a link.
'use strict';
var RubricantoComune = (() => {
  const due = n => (n < 10 ? '0' : '') + n;

  return {
    // A size in bytes as the list wrote it, without the blanks in front.
    dimensione(v, migliaia) {
      if (typeof v !== 'number') return v;
      const s = String(v);
      if (migliaia === '' || s.length <= 3) return s;
      let r = s.slice(0, ((s.length - 1) % 3) + 1);
      for (let i = r.length; i < s.length; i += 3) r += migliaia + s.slice(i, i + 3);
      return r;
    },

    // Seconds from 1970 whose figures, read as UTC, are the time stamp:
    // "dd/mm/yyyy hh:mm:ss" with the list's date separator.
    data(v, separatore) {
      if (typeof v !== 'number') return v;
      const d = new Date(v * 1000);
      return due(d.getUTCDate()) + separatore + due(d.getUTCMonth() + 1) + separatore +
        String(d.getUTCFullYear()).padStart(4, '0') + ' ' + due(d.getUTCHours()) + ':' +
        due(d.getUTCMinutes()) + ':' + due(d.getUTCSeconds());
    },

    // A text as the search compares it: lower case, accents and other
    // combining marks left out ("Città" is "citta").
    normalizza(s) {
      return s.toLowerCase().normalize('NFD').replace(/\p{M}+/gu, '');
    },

    // A name in a file: URL, as the design's links write it: every byte
    // percent-encoded but letters, digits and -._~/!$'()*+,;=:@.
    codifica(s) {
      return encodeURIComponent(s).replace(/%(2[4BCF]|3[ABD]|40)/g, m => decodeURIComponent(m));
    },
  };
})();
