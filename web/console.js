// The game's log lines are coloured for a terminal (ANSI SGR codes); the
// browser's console shows them in those colours through its own styles
// instead of printing the codes.
(function() {
  var COLOURS = ['#000', '#c33', '#3a3', '#b80', '#36c', '#a3a', '#3aa', '#fff'];

  // The style of a run of text after the codes seen so far
  function css(state) {
    var out = state.bold ? 'font-weight: bold;' : '';
    // White alone is the terminal's bright text: the console's own colour
    // reads better on a light or a dark console
    if (state.fg !== null && (state.fg !== 7 || state.bg !== null)) out += 'color: ' + COLOURS[state.fg] + ';';
    if (state.bg !== null) out += 'background: ' + COLOURS[state.bg] + '; padding: 0 2px;';
    return out;
  }

  function apply(state, codes) {
    (codes === '' ? ['0'] : codes.split(';')).forEach(function(text) {
      var code = +text;
      if (code === 0) { state.bold = false; state.fg = null; state.bg = null; }
      else if (code === 1) state.bold = true;
      else if (code >= 30 && code <= 37) state.fg = code - 30;
      else if (code >= 90 && code <= 97) state.fg = code - 90;
      else if (code >= 40 && code <= 47) state.bg = code - 40;
    });
  }

  // The console's arguments for a line: the line itself when it has no codes,
  // else "%c%s" pairs of style and text (the text never read as a format).
  function consoleArgs(line) {
    var parts = line.split(/\x1b\[([\d;]*)m/);
    if (parts.length === 1) return [line];
    var format = '', args = [], state = { bold: false, fg: null, bg: null };
    for (var i = 0; i < parts.length; i++) {
      if (i % 2 === 1) { apply(state, parts[i]); continue; }
      if (parts[i] === '') continue;
      format += '%c%s';
      args.push(css(state), parts[i]);
    }
    return [format].concat(args);
  }

  Module['print'] = function(line) { console.log.apply(console, consoleArgs(line)); };
  // The game's standard error carries traces, not failures
  Module['printErr'] = function(line) { console.warn.apply(console, consoleArgs(line)); };
})();
