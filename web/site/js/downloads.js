// Files the page hands the author: the browser saves them as downloads.

export function download(name, data, type = 'application/octet-stream') {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([data], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

export async function bytesOfFile(file) {
  return new Uint8Array(await file.arrayBuffer());
}
