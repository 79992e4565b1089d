// The gas's settings for the next run: the fields of the settings section
// (page.html), which belong to the seed's form, and the same settings in
// the page's address (?particles=4000&piston=elastic).  Both come to the
// module as one text, "particles=4000&piston=elastic", that it reads as
// the command line reads --particles 4000 --piston elastic, so that the
// same settings write the same bytes in the page and the desktop program;
// an empty field, or an empty value in the address, is the default.  What
// is wrong with them is said by the module's own lines (those of the
// command line), next to the fields, where a screen reader hears them: a
// live region that each field names as its description, and the fields at
// fault marked invalid.
import { settingsProblems } from './run.js';

// The settings' names, as the options and the address name them, in the
// order of the fields.
export const SETTINGS = ['particles', 'temperature', 'height', 'piston-speed', 'piston', 'measure-every', 'collisions'];

const field = (name) => document.getElementById('set-' + name);

// The (name, value) pairs given, from the fields or from `query` (a
// URLSearchParams), the empty ones left out.
function given(valueOf) {
  const pairs = [];
  for (const name of SETTINGS) {
    const value = (valueOf(name) || '').trim();
    if (value !== '') pairs.push([name, value]);
  }
  return pairs;
}

export const settingsText = (pairs) => pairs.map(([name, value]) => name + '=' + value).join('&');

export function formSettings() {
  return given((name) => field(name).value);
}

export function addressSettings(query) {
  return given((name) => query.get(name));
}

// The fields show `pairs`, the rest empty; a piston the form cannot show
// (a wrong one) stays in the address's problems only.
export function showSettings(pairs) {
  const values = Object.fromEntries(pairs);
  for (const name of SETTINGS) {
    const value = values[name] || '';
    if (name === 'piston') field(name).value = value === 'elastic' ? 'elastic' : '';
    else field(name).value = value;
  }
}

// Checks `pairs` with the module: the lines that say what is wrong, next
// to the fields, each field they name marked; true when all are good.
export function checkSettings(pairs) {
  const problems = settingsProblems(settingsText(pairs));
  document.getElementById('settings-problems').textContent = problems.join('\n');
  for (const name of SETTINGS) {
    const wrong = problems.some((line) => line.startsWith(name + ' ') || line.startsWith(name + '='));
    if (wrong) field(name).setAttribute('aria-invalid', 'true');
    else field(name).removeAttribute('aria-invalid');
  }
  return problems.length === 0;
}

// Each field described by the problems' region and the note of defaults.
export function startSettings() {
  for (const name of SETTINGS) field(name).setAttribute('aria-describedby', 'settings-problems settings-note');
}
