// The run the page's address asks for: ?seed=N (0 to 65535), ?sweeps=N
// and ?pace=N (sweeps a second, as --pace takes it) or ?pace=max; a seed
// from the clock and the window's pace without them; the gas's settings
// (settings.js: ?particles=4000&piston=elastic), checked by the module;
// and ?lang=pt or ?lang=en, the panel's and the page's language, which
// else is the browser's.
import { addressSettings } from './settings.js';

export const WINDOW_PACE = -1;  // the module's: the pace a window starts at
const LARGEST_SWEEPS = 2147483647;

// The whole number from `low` to `high` that `text` spells, digits and
// nothing else, or null.
export function wholeNumber(text, low, high) {
  if (!/^[0-9]+$/.test(text)) return null;
  const value = Number(text);
  return value >= low && value <= high ? value : null;
}

// { seed, sweeps, pace, settings, lang, problems } from the address's
// query (`search`); `paceAllowed` says whether --pace would take a number.
// Each problem says what was asked and what may be.  `settings` are the
// (name, value) pairs given, `lang` "pt", "en" or null.
export function addressRun(search, paceAllowed) {
  const query = new URLSearchParams(search);
  let seed = -1;
  let sweeps = 0;
  let pace = WINDOW_PACE;
  const problems = [];
  const asked = (name) => name + '=' + JSON.stringify(query.get(name)).slice(1, -1);
  if (query.has('seed')) {
    seed = wholeNumber(query.get('seed'), 0, 65535);
    if (seed === null) problems.push(asked('seed') + ', but a seed is a whole number from 0 to 65535');
  }
  if (query.has('sweeps')) {
    sweeps = wholeNumber(query.get('sweeps'), 1, LARGEST_SWEEPS);
    if (sweeps === null) problems.push(asked('sweeps') + ', but sweeps is a whole number from 1 to ' + LARGEST_SWEEPS);
  }
  if (query.has('pace')) {
    const text = query.get('pace');
    const decimal = /^(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$/.test(text);
    pace = text === 'max' ? 0 : decimal && paceAllowed(Number(text)) ? Number(text) : null;
    if (pace === null) problems.push(asked('pace') + ', but a pace is a number of sweeps a second from 0.001 to 1000000, or max');
  }
  let lang = null;
  if (query.has('lang')) {
    lang = query.get('lang');
    if (lang !== 'pt' && lang !== 'en') problems.push(asked('lang') + ', but a language is pt or en');
  }
  return { seed: seed, sweeps: sweeps, pace: pace, settings: addressSettings(query), lang: lang, problems: problems };
}
