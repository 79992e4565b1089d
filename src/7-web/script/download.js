// Downloads made from the page's own bytes, and whether where the page is
// shown lets them through: a frame sandboxed without allow-downloads, or
// a page served with a sandboxing content-security policy, blocks them
// with nothing but a line on the browser's console.
import { notice } from './status.js';

// "blocked" where the frame is known to block downloads, "maybe" where the
// page is sandboxed and cannot see whether it may, "" where they go.
export function downloadsBlocked() {
  let frame = null;
  try {
    frame = window.frameElement;  // null from a frame of another origin
  } catch (e) {
    frame = null;
  }
  if (frame && frame.hasAttribute('sandbox')) return frame.sandbox.contains('allow-downloads') ? '' : 'blocked';
  // Sandboxed without allow-same-origin, a page from a server has no
  // origin of its own (one from a file has none either way).
  if (window.origin === 'null' && window.location.protocol !== 'file:') return 'maybe';
  return '';
}

// The one sentence that says so, or "".
export function blockedDownloadsNote() {
  const blocked = downloadsBlocked();
  if (blocked === 'blocked') {
    return 'This page is shown in a frame sandboxed without allow-downloads, so its downloads are blocked: ' +
           'open the page on its own, or have the frame allow downloads, to save the run\u2019s files and plots.';
  }
  if (blocked === 'maybe') {
    return 'This page is sandboxed (in a frame or by its site\u2019s security policy) and may not be allowed to download: ' +
           'if a file does not arrive, open the page on its own to save the run\u2019s files and plots.';
  }
  return '';
}

// Saves `bytes` (a Blob, or what a Blob is made of) as `name`.
export function save(name, bytes, type) {
  const blocked = blockedDownloadsNote();
  if (blocked) notice(blocked);
  const url = URL.createObjectURL(bytes instanceof Blob ? bytes : new Blob([bytes], { type: type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}
