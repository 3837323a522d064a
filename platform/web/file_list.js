// files.txt, beside the page, lists the presentation's files, one path a line
// relative to the page's folder. It may come from someone else, so the page
// fetches only names inside that folder: a line that names a URL ("http:",
// "file:", "data:"), an absolute path ("/x", "//host/x", "\x"), or climbs out
// with ".." is refused with its reason. Each name is fetched with its
// components percent-encoded, so that no "%2e%2e", "?" or "#" in a file name
// means more than the name.
'use strict';

const helix7FileList = (() => {
    function refusal(path) {
        if (/^[A-Za-z][A-Za-z0-9+.-]*:/.test(path)) return 'a URL, not a file in the page\'s folder';
        if (path.startsWith('/') || path.startsWith('\\')) return 'an absolute path, not a file in the page\'s folder';
        let depth = 0;
        for (const component of path.split('/')) {
            if (component === '..') --depth;
            else if (component !== '' && component !== '.') ++depth;
            if (depth < 0) return 'it leads out of the page\'s folder';
        }
        return depth > 0 ? '' : 'it names no file';
    }

    // The address fetched for an accepted path.
    const address = path => path.split('/').map(encodeURIComponent).join('/');

    // {files: [{path, address}], refused: ['files.txt line N: "LINE": why']},
    // for the page at `pageAddress`; an address that would still leave its
    // folder (a browser's way of reading a name) is refused too.
    function read(listing, pageAddress) {
        const base = new URL('.', pageAddress);
        const files = [], refused = [];
        listing.split('\n').forEach((text, index) => {
            const path = text.trim();
            if (path === '') return;
            let why = refusal(path);
            const url = why ? null : new URL(address(path), base);
            if (url && (url.origin !== base.origin || !url.pathname.startsWith(base.pathname)))
                why = 'its address leaves the page\'s folder';
            if (why) refused.push(`files.txt line ${index + 1}: "${path}": ${why}; not fetched`);
            else files.push({path, address: address(path)});
        });
        return {files, refused};
    }

    return {read};
})();

if (typeof module !== 'undefined') module.exports = helix7FileList;
