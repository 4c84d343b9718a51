#pragma once

#include <string>

// What a test driving the browser build needs to know to play it as a player would: which screen is
// up, where the Play button and the object to find are on the canvas, the level, the coins and the
// zoom. One JSON object; the page reads it through seekcozy_web_probe().
//   {"screen":"start","level":1,"coins":100,"width":1081,"height":2401,"play":{"x":540,"y":620},
//    "item":{"name":"cup","x":300,"y":900},"hand":{"x":310,"y":960},"itemsLeft":5,"items":["cup",...],"zoom":768,
//    "frames":900,"frameMs":4.1,"drawn":120}
// "item" is the object the tutorial points at, or else the first one still to find; "items" are the
// objects being searched for (the panel's); "hand" is the tutorial's pointing hand where it shows.
// "drawn" counts the frames that were drawn (a frame where nothing changed is not).
// Points are canvas pixels from the top left; a part that is not there is left out.
class WebProbe {
public:
    static std::string StateJson();
    // The time one frame took to run (update and draw), for the average in "frameMs" and "frames".
    static void RecordFrame(double milliseconds);
};
