// A small driver for Chromium over the Chrome DevTools Protocol, in plain
// Node.js (no packages): what the browser tests and bench/web_speed.mjs need
// to load a page, run script in it, wait for it, click and type.
//
//   const browser = await launchChromium('/usr/bin/chromium', ['--headless=new', ...]);
//   const page = await browser.newPage();
//   page.on('console', text => ...);      // console.log/error/... of the page, arguments joined by spaces
//   page.on('pageerror', text => ...);    // an exception nothing in the page caught
//   await page.goto(url);                 // navigates and waits for the load event
//   await page.evaluate((a, b) => a + b, 1, 2);    // 3: runs in the page, awaits a promise it returns;
//                                         // arguments and the result travel as JSON
//   await page.waitForFunction(() => window.done, {timeout: 30000, polling: 50});
//                                         // polls until the function returns something true, and returns it
//   await page.waitForSelector('#box button', {timeout: 30000});  // until an element matches
//   await page.click('#box button');      // a real left click (a user gesture) at the element's middle
//   await page.tap('#canvas');            // a tap of one finger there (touch events; with touch emulation on,
//                                         // Emulation.setTouchEmulationEnabled, the browser makes it a click too)
//   await page.$eval('#box', (box, suffix) => box.textContent + suffix, '!');   // the first match, or throws
//   await page.exists('#box:not([hidden])');        // whether an element matches
//   await page.keyboard.press('KeyP');    // also down(key), up(key); keys by their code name: KeyA-KeyZ,
//                                         // Digit0-Digit9, F1-F12, Space, Enter, Escape, Tab, Backspace,
//                                         // Home, End, ArrowLeft/Up/Right/Down
//   await page.send('Browser.setDownloadBehavior', {...});  // any protocol command, on the page's session
//   await browser.close();
//
// Chromium runs with --remote-debugging-pipe: it reads commands from its fd 3
// and writes answers and events to its fd 4, each message JSON ended by a NUL
// byte. Every command and every wait has a time limit (waits: their timeout,
// 30 s unless given; commands: 60 s), and a failure says what was asked.
// Chromium runs in a process group of its own with a profile in a temporary
// folder; the group is killed and the folder removed by close(), and on every
// other way out of this process (process.exit, an uncaught error, SIGINT,
// SIGTERM, SIGHUP), so no browser outlives the test.
import {spawn} from 'node:child_process';
import {EventEmitter} from 'node:events';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

const commandTimeout = 60000;
const waitTimeout = 30000;
const sleep = milliseconds => new Promise(resolve => setTimeout(resolve, milliseconds));

// Chromium without a first-run dialog, extensions or background work; not
// slowing down timers or drawing in a page it thinks is not seen; shared
// memory in /tmp (a container's /dev/shm is small); pixels in sRGB, no scroll
// bars over the page, and silent (a page's sound clock runs all the same).
const automationFlags = ['--remote-debugging-pipe', '--no-first-run', '--no-default-browser-check',
                         '--disable-extensions', '--disable-sync', '--disable-component-update',
                         '--disable-background-networking', '--disable-background-timer-throttling',
                         '--disable-backgrounding-occluded-windows', '--disable-renderer-backgrounding',
                         '--disable-dev-shm-usage', '--force-color-profile=srgb', '--hide-scrollbars',
                         '--mute-audio'];

const running = new Set();  // the browsers to kill if this process ends before closing them
let exitHooksInstalled = false;
const installExitHooks = () => {
    if (exitHooksInstalled) return;
    exitHooksInstalled = true;
    process.on('exit', () => {
        for (const browser of running) browser.kill();
    });
    for (const [signal, number] of [['SIGINT', 2], ['SIGHUP', 1], ['SIGTERM', 15]])
        process.on(signal, () => process.exit(128 + number));
};

// The promise, or a rejection naming `what` once the time is up.
const withTimeout = (promise, milliseconds, what) => {
    let timer;
    const expired = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`${what}: no answer within ${milliseconds} ms`)), milliseconds);
    });
    return Promise.race([promise, expired]).finally(() => clearTimeout(timer));
};

// The message stream over the two pipes: commands with their answers, and
// the events of each page's session to that page.
class Connection {
    #toChromium;
    #pending = new Map();  // id -> {resolve, reject, sessionId, method}
    #sessions = new Map();  // sessionId -> EventEmitter
    #nextId = 1;
    #unread = [];
    #closedBecause = null;

    constructor(toChromium, fromChromium) {
        this.#toChromium = toChromium;
        toChromium.on('error', () => {});  // a closed pipe is reported by the process's exit
        fromChromium.on('data', chunk => this.#read(chunk));
    }

    #read(chunk) {
        let start = 0;
        for (let end = chunk.indexOf(0); end >= 0; start = end + 1, end = chunk.indexOf(0, start)) {
            this.#unread.push(chunk.subarray(start, end));
            this.#dispatch(JSON.parse(Buffer.concat(this.#unread).toString('utf8')));
            this.#unread = [];
        }
        if (start < chunk.length) this.#unread.push(chunk.subarray(start));
    }

    #dispatch(message) {
        if (message.id === undefined) {
            this.#sessions.get(message.sessionId)?.emit(message.method, message.params);
            return;
        }
        const call = this.#pending.get(message.id);
        if (!call) return;
        this.#pending.delete(message.id);
        if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
        else call.resolve(message.result);
    }

    send(method, params = {}, sessionId = undefined, timeout = commandTimeout) {
        if (this.#closedBecause) return Promise.reject(new Error(`${method}: ${this.#closedBecause}`));
        const id = this.#nextId++;
        const answer = new Promise((resolve, reject) => this.#pending.set(id, {resolve, reject, sessionId, method}));
        this.#toChromium.write(JSON.stringify({id, method, params, sessionId}) + '\0');
        return withTimeout(answer, timeout, method).finally(() => this.#pending.delete(id));
    }

    session(sessionId) {
        const events = new EventEmitter();
        this.#sessions.set(sessionId, events);
        return events;
    }

    // Fails what waits for an answer from the session (every session without one).
    fail(reason, sessionId = undefined) {
        if (sessionId === undefined) this.#closedBecause = reason;
        for (const [id, call] of this.#pending)
            if (sessionId === undefined || call.sessionId === sessionId) {
                this.#pending.delete(id);
                call.reject(new Error(`${call.method}: ${reason}`));
            }
    }
}

// The keys by their code name (KeyboardEvent.code): key, keyCode (the
// Windows virtual-key code, which is the DOM's) and the text a key down types.
const namedKeys = {
    Backspace: ['Backspace', 8], Tab: ['Tab', 9], Enter: ['Enter', 13, '\r'], Escape: ['Escape', 27],
    Space: [' ', 32, ' '], End: ['End', 35], Home: ['Home', 36], ArrowLeft: ['ArrowLeft', 37],
    ArrowUp: ['ArrowUp', 38], ArrowRight: ['ArrowRight', 39], ArrowDown: ['ArrowDown', 40],
};
const keyDefinition = code => {
    let match;
    if (namedKeys[code]) {
        const [key, keyCode, text] = namedKeys[code];
        return {code, key, keyCode, text};
    }
    if ((match = code.match(/^Key([A-Z])$/)))
        return {code, key: match[1].toLowerCase(), keyCode: match[1].charCodeAt(0), text: match[1].toLowerCase()};
    if ((match = code.match(/^Digit([0-9])$/))) return {code, key: match[1], keyCode: match[1].charCodeAt(0), text: match[1]};
    if ((match = code.match(/^F([1-9]|1[0-2])$/))) return {code, key: code, keyCode: 111 + Number(match[1])};
    throw new Error(`no key named ${code} (keys are named by their code: KeyA, Digit1, F1, Space, Escape, ...)`);
};

// A remote value as the script's own value.
const fromRemote = ({value, unserializableValue}) => {
    if (unserializableValue === undefined) return value;
    return unserializableValue.endsWith('n') ? BigInt(unserializableValue.slice(0, -1)) : Number(unserializableValue);
};
const consoleText = args => args.map(arg => ('value' in arg || 'unserializableValue' in arg)
    ? String(fromRemote(arg)) : arg.description ?? arg.type).join(' ');
const exceptionText = details => (details.exception?.description ?? details.text).split('\n')[0];

class Page extends EventEmitter {
    #connection;
    #sessionId;
    #events;

    constructor(connection, sessionId) {
        super();
        this.#connection = connection;
        this.#sessionId = sessionId;
        this.#events = connection.session(sessionId);
        this.#events.on('Runtime.consoleAPICalled', ({args}) => this.emit('console', consoleText(args)));
        this.#events.on('Runtime.exceptionThrown', ({exceptionDetails}) =>
            this.emit('pageerror', exceptionText(exceptionDetails)));
        this.#events.on('Inspector.targetCrashed', () => {
            this.emit('pageerror', 'the page crashed');
            connection.fail('the page crashed', sessionId);
        });
        this.keyboard = {
            down: code => this.#key('down', keyDefinition(code)),
            up: code => this.#key('up', keyDefinition(code)),
            press: async code => {
                await this.keyboard.down(code);
                await this.keyboard.up(code);
            },
        };
    }

    send(method, params = {}, timeout = commandTimeout) {
        return this.#connection.send(method, params, this.#sessionId, timeout);
    }

    async goto(url, {timeout = waitTimeout} = {}) {
        const loaded = withTimeout(new Promise(resolve => this.#events.once('Page.loadEventFired', resolve)),
                                   timeout, `loading ${url}`);
        loaded.catch(() => {});  // awaited below unless the navigation itself fails
        const {errorText} = await this.send('Page.navigate', {url}, timeout);
        if (errorText) throw new Error(`cannot open ${url}: ${errorText}`);
        await loaded;
    }

    async evaluate(fn, ...args) {
        return this.#evaluate(fn, args, commandTimeout);
    }

    async #evaluate(fn, args, timeout) {
        const expression = `(${fn})(${args.map(arg => arg === undefined ? 'undefined' : JSON.stringify(arg)).join(', ')})`;
        const {result, exceptionDetails} = await this.send('Runtime.evaluate',
            {expression, awaitPromise: true, returnByValue: true}, timeout);
        if (exceptionDetails) throw new Error(`in the page: ${exceptionText(exceptionDetails)}`);
        return fromRemote(result);
    }

    async waitForFunction(fn, {timeout = waitTimeout, polling = 50} = {}, ...args) {
        const until = Date.now() + timeout;
        for (;;) {
            const left = until - Date.now();
            const value = await this.#evaluate(fn, args, Math.max(left, 1000));
            if (value) return value;
            if (left <= 0) throw new Error(`waited ${timeout} ms in vain for ${fn}`);
            await sleep(Math.min(polling, left));
        }
    }

    async waitForSelector(selector, {timeout = waitTimeout} = {}) {
        await this.waitForFunction(selector => document.querySelector(selector) !== null, {timeout}, selector)
            .catch(error => {
                throw new Error(`no element matches ${selector}: ${error.message}`);
            });
    }

    exists(selector) {
        return this.evaluate(selector => document.querySelector(selector) !== null, selector);
    }

    $eval(selector, fn, ...args) {
        return this.evaluate(`(selector, args) => {
            const element = document.querySelector(selector);
            if (!element) throw new Error('no element matches ' + selector);
            return (${fn})(element, ...args);
        }`, selector, args);
    }

    async click(selector) {
        const middle = await this.#middleOf(selector);
        const mouse = (type, buttons) =>
            this.send('Input.dispatchMouseEvent', {type, ...middle, button: 'left', buttons, clickCount: 1});
        await this.send('Input.dispatchMouseEvent', {type: 'mouseMoved', ...middle});
        await mouse('mousePressed', 1);
        await mouse('mouseReleased', 0);
    }

    async tap(selector) {
        const middle = await this.#middleOf(selector);
        await this.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [middle]});
        await this.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    }

    async #middleOf(selector) {
        const middle = await this.evaluate(selector => {
            const element = document.querySelector(selector);
            if (!element) return null;
            element.scrollIntoView({block: 'center', inline: 'center'});
            const box = element.getBoundingClientRect();
            return box.width > 0 && box.height > 0 ? {x: box.x + box.width / 2, y: box.y + box.height / 2} : null;
        }, selector);
        if (!middle) throw new Error(`no element to click or tap (shown) matches ${selector}`);
        return middle;
    }

    #key(direction, {code, key, keyCode, text}) {
        const event = {key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode};
        if (direction === 'up') return this.send('Input.dispatchKeyEvent', {type: 'keyUp', ...event});
        return this.send('Input.dispatchKeyEvent', text === undefined ? {type: 'rawKeyDown', ...event}
                                                                      : {type: 'keyDown', ...event, text, unmodifiedText: text});
    }
}

class Browser {
    #process;
    #connection;
    #profile;
    #exited;
    #stderr = '';

    constructor(executable, flags) {
        this.#profile = mkdtempSync(join(tmpdir(), 'helix7-chromium-'));
        this.#process = spawn(executable, [...flags, ...automationFlags, `--user-data-dir=${this.#profile}`],
                              {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true});
        running.add(this);
        this.#process.stderr.on('data', chunk => {
            this.#stderr = (this.#stderr + chunk).slice(-2000);
        });
        this.#connection = new Connection(this.#process.stdio[3], this.#process.stdio[4]);
        this.#exited = new Promise(resolve => {
            const ended = reason => {
                this.#connection.fail(`chromium ${reason}${this.#stderr ? `; it said: ${this.#stderr.trim()}` : ''}`);
                resolve();
            };
            this.#process.on('error', error => ended(`did not start: ${error.message}`));
            this.#process.on('exit', (code, signal) => ended(`ended (${signal ?? `exit status ${code}`})`));
        });
    }

    send(method, params = {}, timeout = commandTimeout) {
        return this.#connection.send(method, params, undefined, timeout);
    }

    async newPage() {
        const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
        const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
        const page = new Page(this.#connection, sessionId);
        await page.send('Page.enable');
        await page.send('Runtime.enable');
        // The window's size as the tests have always had it.
        await page.send('Emulation.setDeviceMetricsOverride', {width: 800, height: 600, deviceScaleFactor: 1, mobile: false});
        return page;
    }

    // Asks chromium to close, kills what is left of it after a few seconds.
    async close() {
        if (!running.has(this)) return;
        await this.send('Browser.close', {}, 5000).catch(() => {});
        await withTimeout(this.#exited, 5000, 'chromium closing').catch(() => {});
        this.kill();
    }

    // Kills chromium's process group and removes its profile, at once (it
    // runs in an exit hook, where nothing can be awaited).
    kill() {
        if (!running.delete(this)) return;
        try {
            process.kill(-this.#process.pid, 'SIGKILL');
        } catch {
            // Gone already.
        }
        rmSync(this.#profile, {recursive: true, force: true, maxRetries: 5});
    }
}

// Starts chromium with the flags given (and its own for automation).
export async function launchChromium(executable, flags) {
    installExitHooks();
    const browser = new Browser(executable, flags);
    try {
        await browser.send('Browser.getVersion', {}, 30000);
    } catch (error) {
        browser.kill();
        throw new Error(`chromium ${executable} did not answer: ${error.message}`);
    }
    return browser;
}
