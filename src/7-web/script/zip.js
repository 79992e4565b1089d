// A ZIP archive of files stored as they are, which every system's
// "extract" opens: a local header before each file, then the central
// directory and its end record (PKWARE's APPNOTE, version 2.0 features
// only).  The names are ASCII.  `crc32` is the checksum of a file's bytes.
export function zipArchive(files, when, crc32) {
  const time = (when.getHours() << 11) | (when.getMinutes() << 5) | (when.getSeconds() >> 1);
  const date = ((Math.max(when.getFullYear(), 1980) - 1980) << 9) | ((when.getMonth() + 1) << 5) | when.getDate();
  const parts = [];
  const directory = [];
  let offset = 0;
  const header = (size) => {
    const bytes = new Uint8Array(size);
    return { bytes: bytes, view: new DataView(bytes.buffer) };
  };
  // The run of fields that the local header and the directory entry both
  // hold, from "version needed" to the name's length, written at `at`.
  const describe = (view, at, crc, size, name) => {
    view.setUint16(at, 20, true);      // version needed: 2.0
    view.setUint16(at + 2, 0, true);   // no flags
    view.setUint16(at + 4, 0, true);   // stored
    view.setUint16(at + 6, time, true);
    view.setUint16(at + 8, date, true);
    view.setUint32(at + 10, crc, true);
    view.setUint32(at + 14, size, true);
    view.setUint32(at + 18, size, true);
    view.setUint16(at + 22, name.length, true);
  };
  for (const file of files) {
    const name = new TextEncoder().encode(file.name);
    const crc = crc32(file.bytes);
    const local = header(30 + name.length);
    local.view.setUint32(0, 0x04034b50, true);
    describe(local.view, 4, crc, file.bytes.length, name);
    local.bytes.set(name, 30);
    const entry = header(46 + name.length);
    entry.view.setUint32(0, 0x02014b50, true);
    entry.view.setUint16(4, 20, true);   // made by: 2.0, MS-DOS attributes
    describe(entry.view, 6, crc, file.bytes.length, name);
    entry.view.setUint32(42, offset, true);
    entry.bytes.set(name, 46);
    parts.push(local.bytes, file.bytes);
    directory.push(entry.bytes);
    offset += local.bytes.length + file.bytes.length;
  }
  const size = directory.reduce((sum, entry) => sum + entry.length, 0);
  const end = header(22);
  end.view.setUint32(0, 0x06054b50, true);
  end.view.setUint16(8, files.length, true);
  end.view.setUint16(10, files.length, true);
  end.view.setUint32(12, size, true);
  end.view.setUint32(16, offset, true);
  return new Blob(parts.concat(directory, [end.bytes]));
}
