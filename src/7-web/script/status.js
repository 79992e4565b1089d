// What the page says: the state of the run on the page's body (for style
// and for the tests), the readout beside the seed, the notices, and the
// message when the simulation cannot go on.
import { ended, filesFailed, hasRun, pace, paceReached, pass, paused, seed } from './run.js';
import { fill, words } from './words.js';

const $ = (id) => document.getElementById(id);

// A sentence for the user, read out by screen readers; the readout
// beside it (seed, pass, pace) changes too often to be.
export function notice(text) {
  $('notice').textContent = text;
  refreshStatus();
}

export function refreshStatus() {
  const w = words();
  const state = !hasRun() ? 'idle' : ended() ? 'ended' : paused() ? 'paused' : 'running';
  document.body.dataset.state = state;
  document.body.dataset.pass = String(pass());
  $('pause-label').textContent = paused() ? w.goOn : w.pause;
  $('pause').setAttribute('aria-pressed', paused() ? 'true' : 'false');
  for (const button of document.querySelectorAll('#controls button')) {
    button.disabled = ended() && button.dataset.key !== 'TAB';
  }
  const asked = hasRun() ? pace() : 0;
  const parts = [fill(w.seedIs, { seed: hasRun() ? seed() : '-' }), fill(w.passIs, { pass: pass() })];
  if (state === 'paused') {
    parts.push(w.paused);
  } else if (state === 'running') {
    const shown = Math.round(paceReached());
    if (asked === 0) parts.push(w.flatOut + (shown > 0 ? ', ' + fill(w.pace, { pace: shown }) : ''));
    else if (shown > 0 && shown < 0.9 * asked) parts.push(fill(w.paceAsked, { asked: asked, reached: shown }));
    else parts.push(fill(w.pace, { pace: asked }));
  }
  if (hasRun() && filesFailed()) parts.push(w.fileFailed);
  $('readout').textContent = parts.join(' \u00b7 ');
}

export function fail(text) {
  const message = $('failed');
  message.textContent = text;
  message.hidden = false;
  document.body.dataset.state = 'failed';
  console.error('particulas: ' + text);
}
