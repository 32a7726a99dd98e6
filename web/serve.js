// Serves the built page on 127.0.0.1 only: the files directly in one folder,
// nothing below it. Prints the address once listening.
// usage: node web/serve.js [folder, build/web/site] [port]   (port 0 picks a free one)
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const root = path.resolve(process.argv[2] || 'build/web/site');
const port = Number(process.argv[3] || 8018);
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.ico': 'image/x-icon',
};

function serve(request, response) {
  let name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).replace(/^\/+/, '');
  if (name === '') name = 'index.html';
  const file = path.join(root, name);
  if (name.includes('/') || name.startsWith('.') || path.dirname(file) !== root || !fs.existsSync(file) ||
      !fs.statSync(file).isFile()) {
    response.writeHead(404, { 'Content-Type': 'text/plain' });
    response.end('not found\n');
    return;
  }
  response.writeHead(200, {
    'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-store',
  });
  fs.createReadStream(file).pipe(response);
}

const server = http.createServer(serve);
server.listen(port, '127.0.0.1', () => {
  console.log(`quarnvale: http://127.0.0.1:${server.address().port}/`);
});
