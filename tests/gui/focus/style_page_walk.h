#pragma once
// The style editor showing one of its pages over the song's tracks window, as a key
// walker's target.
#include "key_walker_support.h"
#include "style_page_cases.h"

#include <string>
#include <utility>

namespace key_walker {

// The style editor showing a page, stacked over the song's tracks window; made anew after a
// fault.
class StylePageWalk : public StylePagesOverTracks {
protected:
    virtual const PAGE_CASE& page_case() const = 0;
    bool opened = false;
    TARGET reopen() {
        if (std::exchange(opened, true)) {
            TearDown();
            SetUp();
        }
        show(page_case());
        TARGET t;
        t.name = std::string("style editor, ") + page_case().name;
        t.doc = doc;
        t.view = view;
        t.tree_view = view;
        t.from_other_pane = [this] { click_tracks(); };
        t.shown = {"store"};
        return t;
    }
};

}  // namespace key_walker
