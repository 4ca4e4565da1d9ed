// Appended to a copy of a fixture by make_reference.sh: once loaded, writes
// the box tree in htlayout's dump format (see tests/pressbench/layout/box_dump.h)
// base64-encoded into the element #htlayout-dump, which --dump-dom prints,
// and the viewport size into its data-viewport attribute.
window.addEventListener('load', function () {
  const Skipped = new Set(['head', 'script', 'style', 'br', 'wbr', 'title', 'meta', 'link']);
  const IsWhite = (c) => c === ' ' || c === '\t' || c === '\n' || c === '\r' || c === '\f';
  const Normalized = (s) => s.replace(/\u00AD/g, '').replace(/[ \t\n\r\f]+/g, ' ').trim();

  function MakesNoBox(e) {
    return Skipped.has(e.localName) || getComputedStyle(e).display === 'none';
  }
  function IsContainer(e) {
    const d = getComputedStyle(e).display;
    return d !== 'inline' && d !== 'contents';
  }
  function ContainerOf(node) {
    let e = node.parentElement;
    while (e && !IsContainer(e)) e = e.parentElement;
    return e;
  }
  function Hidden(node) {
    for (let e = node.parentElement; e; e = e.parentElement)
      if (MakesNoBox(e)) return true;
    return false;
  }

  // Per container: its lines in text order. A character whose middle lies
  // outside the current line's vertical extent starts the next line.
  const Lines = new Map();
  const Walker = document.createTreeWalker(document.documentElement, NodeFilter.SHOW_TEXT);
  for (let t = Walker.nextNode(); t; t = Walker.nextNode()) {
    if (Hidden(t)) continue;
    const Container = ContainerOf(t);
    if (!Lines.has(Container)) Lines.set(Container, []);
    const List = Lines.get(Container);
    const Text = t.data;
    for (let i = 0; i < Text.length;) {
      const Code = Text.codePointAt(i);
      const Len = Code > 0xFFFF ? 2 : 1;
      const Ch = Text.substr(i, Len);
      const Current = List.length ? List[List.length - 1] : null;
      if (IsWhite(Ch)) {
        if (Current) Current.text += Ch;
        i += Len;
        continue;
      }
      const R = document.createRange();
      R.setStart(t, i);
      R.setEnd(t, i + Len);
      i += Len;
      const Rect = Array.from(R.getClientRects()).find((r) => r.width > 0 || r.height > 0);
      if (!Rect) {
        if (Current) Current.text += Ch;
        continue;
      }
      const Middle = (Rect.top + Rect.bottom) / 2;
      let Line = Current;
      if (!Line || Middle > Line.bottom || Middle < Line.top) {
        Line = {text: '', left: Rect.left, top: Rect.top, right: Rect.right, bottom: Rect.bottom};
        List.push(Line);
      }
      Line.text += Ch;
      Line.left = Math.min(Line.left, Rect.left);
      Line.top = Math.min(Line.top, Rect.top);
      Line.right = Math.max(Line.right, Rect.right);
      Line.bottom = Math.max(Line.bottom, Rect.bottom);
    }
  }

  const Rows = [];
  const F = (v) => (Math.abs(v) < 0.005 ? 0 : v).toFixed(2);
  const Row = (depth, kind, l, t, w, h, text) =>
    Rows.push(['0', depth, kind, F(l), F(t), F(w), F(h), text].join('\t'));
  function Walk(e, depth) {
    if (MakesNoBox(e) || e.id === 'htlayout-dump') return;
    const R = e.getBoundingClientRect();
    Row(depth, e.localName, R.left, R.top, R.width, R.height, '');
    for (const L of Lines.get(e) || [])
      Row(depth + 1, '#line', L.left, L.top, L.right - L.left, L.bottom - L.top, Normalized(L.text));
    for (const c of e.children) Walk(c, depth + 1);
  }
  Walk(document.documentElement, 0);

  const Out = document.createElement('pre');
  Out.id = 'htlayout-dump';
  Out.dataset.viewport = innerWidth + 'x' + innerHeight;
  Out.textContent = btoa(unescape(encodeURIComponent(Rows.join('\n') + '\n')));
  document.body.appendChild(Out);
});
