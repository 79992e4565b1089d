// What the page says: the state of the run on the page's body (for style
// and for the tests), the readout beside the seed, the notices, and the
// message when the simulation cannot go on.
import { ended, filesFailed, hasRun, pace, paceReached, pass, paused, seed } from './run.js';

const $ = (id) => document.getElementById(id);

// A sentence for the user, read out by screen readers; the readout
// beside it (seed, pass, pace) changes too often to be.
export function notice(text) {
  $('notice').textContent = text;
  refreshStatus();
}

export function refreshStatus() {
  const state = !hasRun() ? 'idle' : ended() ? 'ended' : paused() ? 'paused' : 'running';
  document.body.dataset.state = state;
  document.body.dataset.pass = String(pass());
  $('pause-label').textContent = paused() ? 'go on' : 'pause';
  $('pause').setAttribute('aria-pressed', paused() ? 'true' : 'false');
  for (const button of document.querySelectorAll('#controls button')) {
    button.disabled = ended() && button.dataset.key !== 'TAB';
  }
  const asked = hasRun() ? pace() : 0;
  const parts = ['seed ' + (hasRun() ? seed() : '-'), 'pass ' + pass()];
  if (state === 'paused') {
    parts.push('paused');
  } else if (state === 'running') {
    const shown = Math.round(paceReached());
    if (asked === 0) parts.push('flat out' + (shown > 0 ? ', ' + shown + ' sweeps/s' : ''));
    else if (shown > 0 && shown < 0.9 * asked) parts.push(asked + ' sweeps/s asked, ' + shown + ' reached');
    else parts.push(asked + ' sweeps/s');
  }
  if (hasRun() && filesFailed()) parts.push('a file could not be written (the console says which)');
  $('readout').textContent = parts.join(' \u00b7 ');
}

export function fail(text) {
  const message = $('failed');
  message.textContent = text;
  message.hidden = false;
  document.body.dataset.state = 'failed';
  console.error('particulas: ' + text);
}
