// Browser side of the web platform. It listens to the page (pointers, keys, wheel, the motion
// sensor, visibility, gamepads), keeps the events in a queue the C++ back end drains once a
// frame, sizes the canvas, and keeps the data folder in IndexedDB.
//
// Events cross as eight numbers: kind, id, x, y, value, a, b, c (see web_events.h).

mergeInto(LibraryManager.library, {
    $SkyWeb: {
        queue: [],
        canvas: null,
        pointers: {},           // browser pointer id -> our pointer id (1..10 for touches)
        focused: true,
        pads: {},               // gamepad index -> last buttons and axes
        padConnected: false,    // set by the first gamepadconnected event
        unlocked: false,
        syncing: false,
        syncAgain: false,
        storageOk: true,
        size: null,             // the canvas's CSS size and the pixel ratio, until a resize
        push: function(kind, id, x, y, value, a, b, c) {
            SkyWeb.queue.push([kind, id || 0, x || 0, y || 0, value || 0, a || 0, b || 0, c || 0]);
        },
        keyCode: function(e) {
            // Letters follow the layout, as the desktop's key codes do; the rest is physical.
            if (e.key && e.key.length === 1 && /[a-zA-Z]/.test(e.key)) return e.key.toUpperCase().charCodeAt(0);
            var m = /^Key([A-Z])$/.exec(e.code || '');
            if (m) return m[1].charCodeAt(0);
            m = /^(?:Digit|Numpad)([0-9])$/.exec(e.code || '');
            if (m) return 48 + Number(m[1]);
            m = /^F([0-9]{1,2})$/.exec(e.code || '');
            if (m) return 111 + Number(m[1]);
            var table = {Escape: 27, Enter: 13, NumpadEnter: 13, Space: 32, Tab: 9, Backspace: 8,
                ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, ShiftLeft: 16,
                ShiftRight: 16, ControlLeft: 17, ControlRight: 17, PageUp: 33, PageDown: 34,
                End: 35, Home: 36, BrowserBack: 27};
            return table[e.code] || 0;
        },
        setFocus: function(focused) {
            if (SkyWeb.focused === focused) return;
            SkyWeb.focused = focused;
            SkyWeb.push(focused ? 11 : 10);
            // A hidden page gets no animation frames, so the game sees the focus loss (and
            // pauses) only when it comes back; its sound stops now.
            var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
            if (ctx && SkyWeb.unlocked) {
                if (focused && ctx.resume) ctx.resume();
                if (!focused && ctx.suspend) ctx.suspend();
            }
            if (!focused) SkyWeb.sync();  // the tab may be closed next: keep everything
        },
        localPoint: function(e) {
            var r = SkyWeb.canvas.getBoundingClientRect();
            return [e.clientX - r.left, e.clientY - r.top];
        },
        // The first tap (or key) is the gesture browsers wait for: sound starts, the motion
        // sensor is asked for where it needs permission, and a phone goes full screen in
        // landscape where the browser allows it.
        unlock: function(e) {
            var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
            if (ctx && ctx.state !== 'running' && ctx.resume) ctx.resume();
            if (SkyWeb.unlocked) return;
            SkyWeb.unlocked = true;
            if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function') {
                DeviceMotionEvent.requestPermission().then(function(state) {
                    console.log('motion sensor permission: ' + state);
                }).catch(function(err) { console.log('motion sensor permission refused: ' + err); });
            }
            if (e && e.pointerType === 'touch' && !Module['skyportNoFullscreen']) {
                var el = document.documentElement;
                var req = el.requestFullscreen || el.webkitRequestFullscreen;
                var lock = function() {
                    if (screen.orientation && screen.orientation.lock) {
                        screen.orientation.lock('landscape').catch(function() {});
                    }
                };
                if (req) {
                    try {
                        var p = req.call(el);
                        if (p && p.then) p.then(lock).catch(function() {});
                    } catch (err) {}
                }
            }
        },
        sync: function() {
            if (!SkyWeb.storageOk) return;
            if (SkyWeb.syncing) { SkyWeb.syncAgain = true; return; }
            SkyWeb.syncing = true;
            FS.syncfs(false, function(err) {
                SkyWeb.syncing = false;
                if (err) console.error('saving the progress to the browser storage failed: ' + err);
                if (SkyWeb.syncAgain) { SkyWeb.syncAgain = false; SkyWeb.sync(); }
            });
        },
        pollPads: function() {
            // Asking for the gamepads starts the browser's own polling of the devices; that
            // waits for the first pad to say it is there (on its first button press).
            if (!navigator.getGamepads || !SkyWeb.padConnected) return;
            var pads = navigator.getGamepads();
            for (var i = 0; i < pads.length; ++i) {
                var gp = pads[i];
                if (!gp || !gp.connected) continue;
                if (gp.mapping !== 'standard') {
                    if (!SkyWeb.pads[i]) {
                        console.log('gamepad without the standard layout ignored: ' + gp.id);
                        SkyWeb.pads[i] = {ignored: true};
                    }
                    continue;
                }
                var last = SkyWeb.pads[i];
                if (!last || last.ignored) {
                    last = SkyWeb.pads[i] = {buttons: [], axes: []};
                    console.log('gamepad connected: ' + gp.id);
                }
                for (var b = 0; b < gp.buttons.length && b < 17; ++b) {
                    var v = gp.buttons[b].value, down = gp.buttons[b].pressed;
                    if (b === 6 || b === 7) {
                        // Triggers are axes on the desktop too (0..1).
                        if (last.buttons[b] !== v) SkyWeb.push(8, 0, 0, 0, v, b === 6 ? 4 : 5);
                        last.buttons[b] = v;
                    } else {
                        if (!!last.buttons[b] !== down) SkyWeb.push(down ? 6 : 7, b);
                        last.buttons[b] = down;
                    }
                }
                for (var a = 0; a < gp.axes.length && a < 4; ++a) {
                    if (last.axes[a] !== gp.axes[a]) SkyWeb.push(8, 0, 0, 0, gp.axes[a], a);
                    last.axes[a] = gp.axes[a];
                }
            }
        },
    },

    // SDL's audio calls autoResumeAudioContext and dynCall from its own JavaScript, which
    // does not pull them in itself.
    sky_web_install__deps: ['$SkyWeb', '$autoResumeAudioContext', '$dynCall'],
    sky_web_install: function() {
        var canvas = document.getElementById('canvas');
        SkyWeb.canvas = canvas;
        canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
        var ours = function(e) {
            if (e.pointerType === 'mouse') return 0;
            if (SkyWeb.pointers[e.pointerId]) return SkyWeb.pointers[e.pointerId];
            var used = {};
            for (var k in SkyWeb.pointers) used[SkyWeb.pointers[k]] = true;
            for (var id = 1; id <= 10; ++id) {
                if (!used[id]) { SkyWeb.pointers[e.pointerId] = id; return id; }
            }
            return -1;  // more fingers than we track: ignored
        };
        canvas.addEventListener('pointerdown', function(e) {
            if (e.pointerType === 'mouse' && e.button !== 0) return;
            var id = ours(e);
            if (id < 0) return;
            var p = SkyWeb.localPoint(e);
            try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
            SkyWeb.push(2, id, p[0], p[1]);
            SkyWeb.unlock(e);
            e.preventDefault();
        });
        canvas.addEventListener('pointermove', function(e) {
            if (e.pointerType !== 'mouse' && !SkyWeb.pointers[e.pointerId]) return;
            var p = SkyWeb.localPoint(e);
            SkyWeb.push(3, e.pointerType === 'mouse' ? 0 : SkyWeb.pointers[e.pointerId], p[0], p[1]);
            e.preventDefault();
        });
        var up = function(e) {
            if (e.pointerType === 'mouse' && e.button !== 0) return;
            var id = e.pointerType === 'mouse' ? 0 : SkyWeb.pointers[e.pointerId];
            if (id === undefined) return;
            delete SkyWeb.pointers[e.pointerId];
            var p = SkyWeb.localPoint(e);
            SkyWeb.push(4, id, p[0], p[1]);
            SkyWeb.unlock(e);
        };
        canvas.addEventListener('pointerup', up);
        canvas.addEventListener('pointercancel', up);
        canvas.addEventListener('wheel', function(e) {
            var scale = e.deltaMode === 0 ? 1 / 100 : e.deltaMode === 1 ? 1 / 3 : 1;
            SkyWeb.push(5, 0, 0, 0, -e.deltaY * scale);
            e.preventDefault();
        }, {passive: false});
        var key = function(down) {
            return function(e) {
                var code = SkyWeb.keyCode(e);
                if (down) SkyWeb.unlock(null);
                if (!code) return;
                var location = e.code === 'ShiftRight' || e.code === 'ControlRight' ? 2 : 1;
                SkyWeb.push(down ? 0 : 1, code, location, 0, e.repeat ? 1 : 0);
                // The browser keeps its own keys (reload, developer tools, its full screen).
                if (!(code >= 112 && code <= 123)) e.preventDefault();
            };
        };
        // The canvas's size is read once per resize instead of once a frame: asking the page
        // for it every frame makes the browser bring its layout up to date each time.
        var resized = function() { SkyWeb.size = null; };
        window.addEventListener('resize', resized);
        window.addEventListener('orientationchange', resized);
        document.addEventListener('fullscreenchange', resized);
        if (typeof ResizeObserver !== 'undefined') new ResizeObserver(resized).observe(canvas);
        window.addEventListener('keydown', key(true));
        window.addEventListener('keyup', key(false));
        document.addEventListener('visibilitychange', function() {
            SkyWeb.setFocus(document.visibilityState === 'visible' && document.hasFocus());
        });
        window.addEventListener('blur', function() { SkyWeb.setFocus(false); });
        window.addEventListener('focus', function() { SkyWeb.setFocus(document.visibilityState === 'visible'); });
        window.addEventListener('pagehide', function() { SkyWeb.sync(); });
        window.addEventListener('devicemotion', function(e) {
            var g = e.accelerationIncludingGravity;
            if (!g || g.x === null || g.y === null || g.z === null) return;
            var angle = screen.orientation && typeof screen.orientation.angle === 'number'
                ? screen.orientation.angle : (typeof window.orientation === 'number' ? window.orientation : 0);
            SkyWeb.push(9, 0, 0, 0, angle, g.x, g.y, g.z);
        });
        window.addEventListener('gamepadconnected', function() { SkyWeb.padConnected = true; });
        window.addEventListener('gamepaddisconnected', function(e) {
            if (SkyWeb.pads[e.gamepad.index]) console.log('gamepad disconnected');
            delete SkyWeb.pads[e.gamepad.index];
        });
    },

    // Copies the next queued event into out[0..7]; 0 when the queue is empty.
    sky_web_next_event__deps: ['$SkyWeb'],
    sky_web_next_event: function(out) {
        if (SkyWeb.queue.length === 0) return 0;
        var e = SkyWeb.queue.shift();
        for (var i = 0; i < 8; ++i) HEAPF32[(out >> 2) + i] = e[i];
        return 1;
    },

    sky_web_poll_gamepads__deps: ['$SkyWeb'],
    sky_web_poll_gamepads: function() { SkyWeb.pollPads(); },

    // Writes the canvas's size in CSS pixels and the device pixel ratio into out[0..2].
    sky_web_canvas_metrics__deps: ['$SkyWeb'],
    sky_web_canvas_metrics: function(out) {
        var ratio = window.devicePixelRatio || 1;
        if (!SkyWeb.size || SkyWeb.size[2] !== ratio) {
            var r = SkyWeb.canvas.getBoundingClientRect();
            SkyWeb.size = [r.width, r.height, ratio];
        }
        HEAPF64[(out >> 3) + 0] = SkyWeb.size[0];
        HEAPF64[(out >> 3) + 1] = SkyWeb.size[1];
        HEAPF64[(out >> 3) + 2] = SkyWeb.size[2];
    },

    sky_web_set_canvas_pixels__deps: ['$SkyWeb'],
    sky_web_set_canvas_pixels: function(width, height) {
        if (SkyWeb.canvas.width !== width) SkyWeb.canvas.width = width;
        if (SkyWeb.canvas.height !== height) SkyWeb.canvas.height = height;
    },

    sky_web_request_fullscreen: function(on) {
        try {
            if (on && !document.fullscreenElement && document.documentElement.requestFullscreen) {
                document.documentElement.requestFullscreen().catch(function(err) {
                    console.log('full screen refused: ' + err);
                });
            } else if (!on && document.fullscreenElement) {
                document.exitFullscreen();
            }
        } catch (err) { console.log('full screen refused: ' + err); }
    },

    sky_web_is_fullscreen: function() { return document.fullscreenElement ? 1 : 0; },

    sky_web_open_url: function(url) {
        // With noopener the browser never hands back the window, so there is nothing to check.
        window.open(UTF8ToString(url), '_blank', 'noopener');
        return 1;
    },

    sky_web_rumble: function(strength, ms) {
        var pads = navigator.getGamepads ? navigator.getGamepads() : [];
        for (var i = 0; i < pads.length; ++i) {
            var gp = pads[i];
            if (gp && gp.vibrationActuator && gp.vibrationActuator.playEffect) {
                gp.vibrationActuator.playEffect('dual-rumble', {duration: ms,
                    strongMagnitude: strength, weakMagnitude: strength}).catch(function() {});
                return 1;
            }
        }
        if (navigator.vibrate && strength > 0) return navigator.vibrate(ms) ? 1 : 0;
        return 0;
    },

    // Whether the data folder is backed by the browser's storage (set by the pre-run step).
    sky_web_storage_persistent__deps: ['$SkyWeb'],
    sky_web_storage_persistent: function() {
        SkyWeb.storageOk = !!Module['skyportStorageOk'];
        return SkyWeb.storageOk ? 1 : 0;
    },

    sky_web_storage_sync__deps: ['$SkyWeb'],
    sky_web_storage_sync: function() { SkyWeb.sync(); },

    sky_web_storage_idle__deps: ['$SkyWeb'],
    sky_web_storage_idle: function() { return SkyWeb.syncing || SkyWeb.syncAgain ? 0 : 1; },

    sky_web_mark: function(name) {
        if (typeof performance !== 'undefined' && performance.mark) performance.mark(UTF8ToString(name));
    },

    sky_web_game_ended: function(code) {
        if (Module['onGameEnded']) Module['onGameEnded'](code);
    },
});
