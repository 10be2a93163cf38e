// Runs before the program starts: the data folder (/skyport) lives in the browser's IndexedDB.
// The saved copy is loaded first, so the settings store opens on what the last visit left.
// Without IndexedDB (private windows of some browsers, file:// pages) the folder stays in
// memory and the game says that progress will not be kept.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
    FS.mkdir('/skyport');
    Module['skyportStorageOk'] = false;
    try {
        if (typeof indexedDB === 'undefined') throw new Error('no IndexedDB in this browser');
        FS.mount(IDBFS, {}, '/skyport');
    } catch (err) {
        console.error('browser storage unavailable: ' + err);
        return;
    }
    addRunDependency('skyport-storage');
    FS.syncfs(true, function(err) {
        if (err) {
            console.error('browser storage could not be read: ' + err);
        } else {
            Module['skyportStorageOk'] = true;
        }
        removeRunDependency('skyport-storage');
    });
});
