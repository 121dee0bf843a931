#!/usr/bin/env python3
"""Writes SITE/sw.js: the service worker of web/sw.js with this build's hash and file list above
it, so any change to a cached file makes a new worker (and a new cache) on the next visit.
  stamp-worker.py SITE_DIR WORKER_SOURCE
"""
import hashlib
import json
import os
import sys

# What a visit needs, the page's address first ('./' is index.html).
FILES = ['./', 'index.html', 'page.js', 'page.css', 'gearyard.js', 'gearyard.wasm', 'gearyard.data',
         'manifest.webmanifest', 'icon-192.png', 'icon-512.png']


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    site, source = sys.argv[1], sys.argv[2]
    digest = hashlib.sha256()
    for name in FILES[1:]:
        path = os.path.join(site, name)
        if not os.path.isfile(path):
            sys.exit('stamp-worker.py: no ' + path)
        digest.update(name.encode() + b'\0')
        with open(path, 'rb') as f:
            digest.update(hashlib.sha256(f.read()).digest())
    with open(source, encoding='utf-8') as f:
        body = f.read()
    header = "'use strict';\nconst kBuild = %s;\nconst kFiles = %s;\n" % (
        json.dumps(digest.hexdigest()[:16]), json.dumps(FILES))
    text = header + body
    out = os.path.join(site, 'sw.js')
    # Written whole or not at all: a half-written worker would be installed as it stands.
    with open(out + '.tmp', 'w', encoding='utf-8') as f:
        f.write(text)
    os.replace(out + '.tmp', out)


if __name__ == '__main__':
    main()
