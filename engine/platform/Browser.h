// What the program asks of the browser page around it (web builds only). The page's script
// (browser/pre.js) mounts the saved-data folder on the browser's IndexedDB before the program starts;
// these calls reach it and the browser's own state.
#pragma once

namespace es::Browser {

// Copies the saved-data folder to IndexedDB. Called after every committed write, so a tab closed
// right after a win keeps it. Flushes that overlap are merged into one more run after the current one.
void PersistSaves();

// The browser's own answer to "is there a network" (navigator.onLine); nothing is contacted.
bool Online();

// Tells the page that the run is over and with which exit code.
void ReportExit(int code);

} // namespace es::Browser
