// What one styling category remembers while the stage lives: whether its catalogue is open,
// whether it was tried, and the put-on / take-off toggle of the thumbnail tapped last.
//
//   StyleRecord lips;
//   if (lips.tap(7003) == StyleTap::PutOn) ...   // first tap: on
//   lips.tap(7003);                              // same thumbnail again: TakeOff
#pragma once

enum class StyleTap { PutOn, TakeOff };

struct StyleRecord {
    int tab = 0;       // 1 while this category's catalogue is the open one
    int tried = 0;     // 1 once any of its thumbnails was tapped
    int tag = 0;       // thumbnail of the tap being handled
    int last_tag = 0;  // thumbnail tapped last
    int worn = 0;      // 1 while the style of last_tag is on

    // A tap on the thumbnail tagged `thumbnailTag`. A new thumbnail always puts its style on;
    // the same one again flips the toggle.
    StyleTap tap(int thumbnailTag) {
        tried = 1;
        tag = thumbnailTag;
        if (tag != last_tag) worn = 0;
        last_tag = tag;
        const StyleTap result = worn == 0 ? StyleTap::PutOn : StyleTap::TakeOff;
        worn = result == StyleTap::PutOn ? 1 : 0;
        return result;
    }
};
