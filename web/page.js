// The page around the game: turns the address's parameters into the program's options,
// shows the loading progress, mirrors the bots' progress lines into the page, and says when
// the game has ended.
(function() {
    'use strict';
    // Only the options a player or a test may set from the address.
    var allowed = {demo: '--demo', campaign: '--campaign', seed: '--seed', quality: '--quality',
                   dt: '--dt', 'test-ads': '--test-ads', frames: '--frames', scene: '--scene'};
    var flags = {campaign: true, 'test-ads': true};
    var args = [];
    var params = new URLSearchParams(window.location.search);
    params.forEach(function(value, key) {
        if (!allowed[key]) return;
        args.push(allowed[key]);
        if (!flags[key]) args.push(value);
    });
    var status = document.getElementById('status');
    var loading = document.getElementById('loading');
    var fill = loading.querySelector('.fill');
    function print(text) {
        console.log(text);
        // Progress lines of the bots ("level 1 completed") are kept on the page too.
        if (/^level \d+ (completed|failed)/.test(text)) {
            status.textContent = text;
            status.setAttribute('data-last', text);
        }
    }
    window.Module = {
        arguments: args,
        canvas: document.getElementById('canvas'),
        print: print,
        printErr: function(text) { console.warn(text); },
        setStatus: function(text) {
            var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
            if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])) + '%';
        },
        onRuntimeInitialized: function() {
            loading.style.opacity = '0';
            setTimeout(function() { loading.style.display = 'none'; }, 350);
        },
        onGameEnded: function(code) {
            var ended = document.getElementById('ended');
            ended.textContent = code === 0 ? 'Thanks for playing Skyport.' : 'Skyport has stopped (code ' + code + ').';
            ended.style.display = 'flex';
            document.body.setAttribute('data-ended', String(code));
        },
    };
    window.addEventListener('error', function(e) {
        document.getElementById('loading-text').textContent = 'Skyport cannot start: ' + e.message;
    });
    if (typeof WebAssembly === 'undefined') {
        document.getElementById('loading-text').textContent = 'This browser cannot run Skyport (no WebAssembly).';
    }
})();
