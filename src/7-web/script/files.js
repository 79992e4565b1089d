// The run's files, read from the module's file system: the list of links
// to download each, every file in one ZIP archive, the picture as a PNG,
// and which files hold records the user has not downloaded yet.
import { save } from './download.js';
import { crc32, wasm } from './wasm.js';
import { hasRun, pass, runFolder, seed, writePicture } from './run.js';
import { notice } from './status.js';
import { zipArchive } from './zip.js';
import { fill, words } from './words.js';

const downloaded = {};  // file name -> its size when last downloaded
let fileNames = '';     // the names the list shows, joined

// A new run: nothing of it downloaded, nothing listed.
export function forgetFiles() {
  for (const name of Object.keys(downloaded)) delete downloaded[name];
  fileNames = '';
}

function histogramNumber(name) {
  const match = /^VEL_(-?[0-9]+)\.DAT$/.exec(name);
  return match ? Number(match[1]) : 0;
}

function runFiles() {
  const folder = runFolder();
  if (!folder) return [];
  let names;
  try {
    names = wasm().FS.readdir(folder);
  } catch (e) {
    return [];
  }
  // As a run writes them: the two data files, the histograms by number,
  // then the table and the record.
  const rank = { 'pressao.dat': 0, 'pvt.dat': 1, 'table.csv': 3, 'record.txt': 4 };
  const order = (name) => (name in rank ? rank[name] : 2);
  return names
    .filter((name) => name !== '.' && name !== '..')
    .sort((a, b) => order(a) - order(b) || histogramNumber(a) - histogramNumber(b) || (a < b ? -1 : a > b ? 1 : 0));
}

function fileSize(name) {
  try {
    return wasm().FS.stat(runFolder() + '/' + name).size;
  } catch (e) {
    return 0;
  }
}

function readFile(name) {
  return wasm().FS.readFile(runFolder() + '/' + name);
}

export function refreshFiles() {
  const names = runFiles();
  const list = document.getElementById('file-list');
  const key = names.join('/');
  if (key !== fileNames) {
    fileNames = key;
    list.textContent = '';
    for (const name of names) {
      const link = document.createElement('a');
      link.href = '#';
      link.textContent = name;
      link.dataset.file = name;
      link.download = name;
      link.addEventListener('click', (event) => {
        event.preventDefault();
        download(name);
      });
      list.appendChild(link);
    }
  }
  for (const link of list.querySelectorAll('a')) {
    const size = fileSize(link.dataset.file);
    link.classList.toggle('empty', size === 0);
    link.title = size + ' bytes';
  }
}

// The file as it stands: every record in it is whole, since each is
// written in one piece.
function download(name) {
  let bytes;
  try {
    bytes = readFile(name);
  } catch (e) {
    notice(fill(words().unreadable, { file: name, why: e }));
    return;
  }
  downloaded[name] = bytes.length;
  save(name, bytes, 'application/octet-stream');
}

export function savePicture() {
  if (!hasRun()) return;
  const path = '/picture.png';
  if (!writePicture(path)) {
    notice(words().noPicture);
    return;
  }
  const M = wasm();
  const bytes = M.FS.readFile(path);
  M.FS.unlink(path);
  save('particulas-seed' + seed() + '-pass' + pass() + '.png', bytes, 'image/png');
}

// Every file of the run in one download.
export function downloadAll() {
  const names = runFiles();
  if (names.length === 0) return;
  const files = names.map((name) => ({ name: name, bytes: readFile(name) }));
  for (const file of files) downloaded[file.name] = file.bytes.length;
  save('particulas-seed' + seed() + '.zip', zipArchive(files, new Date(), crc32), 'application/zip');
}

// Files with records the user has not downloaded yet.
export function unsaved() {
  return runFiles().filter((name) => fileSize(name) > 0 && downloaded[name] !== fileSize(name));
}
