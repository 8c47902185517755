#pragma once
// The browser keeps files only in its own storage: the page mounts the save folder from
// IndexedDB before the game starts, and each finished save is copied back to it.

namespace sl {

/// After a file in the save folder is complete: in a browser, starts copying the folder to
/// the page's IndexedDB (it finishes after the frame); elsewhere it does nothing.
void PersistBrowserStorage();

} // namespace sl
