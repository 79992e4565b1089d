// Keys translated at the edge: what a browser key means to the
// simulation, which takes them while it has the focus (main.js).  H, I,
// ESC, the pace keys and every other key become the names --key takes, and
// the module turns them into console codes or the front end's own keys, as
// the window does: + - Space and the panel's key never reach the key
// buffer.  Tab and Shift+Tab stay the browser's, to move between the
// page's controls, so the panel's key is P here, where the window has Tab.

// Browser key names that have a console key; printable characters are
// taken as they stand.
const KEY_NAMES = {
  Escape: 'ESC', Esc: 'ESC', Enter: 'ENTER', Backspace: 'BACKSPACE',
  ArrowUp: 'UP', ArrowDown: 'DOWN', ArrowLeft: 'LEFT', ArrowRight: 'RIGHT',
  Up: 'UP', Down: 'DOWN', Left: 'LEFT', Right: 'RIGHT',
  PageUp: 'PGUP', PageDown: 'PGDN', Home: 'HOME', End: 'END', Insert: 'INS', Delete: 'DEL', Del: 'DEL',
};
for (let n = 1; n <= 10; ++n) KEY_NAMES['F' + n] = 'F' + n;

// What a key event on the simulation means: { name } for the module,
// { fullscreen }, or null (left to the browser).
export function translate(event) {
  if (event.isComposing || event.metaKey) return null;
  const key = event.key;
  if (key === 'Enter' && event.altKey && !event.ctrlKey) return { fullscreen: true };
  const altGraph = event.getModifierState && event.getModifierState('AltGraph');
  if ((event.ctrlKey || event.altKey) && !altGraph) {
    // Alt with a function key is a key of its own on the console.
    if (event.altKey && !event.ctrlKey && /^F([1-9]|10)$/.test(key)) return { name: 'ALT+' + key };
    return null;
  }
  if (key === 'Spacebar') return { name: ' ' };
  if (key === 'Subtract') return { name: '-' };
  if (key === 'F5') return null;  // reloading stays the browser's
  if (KEY_NAMES[key]) return { name: KEY_NAMES[key] };
  if (key === 'Tab') return null;
  if (key === 'p' || key === 'P') return { name: 'TAB' };
  if (key.length === 1) return { name: key };
  return null;
}
