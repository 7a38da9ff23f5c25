// What Corvane remembers between runs: the window rectangle, three options
// and three reserved values. The gate, the log and the window read it; the
// application loads and saves it (app/settings_file.h).
#pragma once

struct Settings {
    // Screen pixels, held and stored in this order (not left, top, right, bottom).
    int rectLeft = 100;
    int rectRight = 400;
    int rectTop = 100;
    int rectBottom = 400;
    int includeNoise = 1; // on only when exactly 1
    int logCsv = 1;       // on when non-zero
    int useMiles = 0;     // on when non-zero
    int reserved1 = 0;
    int reserved2 = 0;
    int reserved3 = 0;
};

extern Settings settings;
