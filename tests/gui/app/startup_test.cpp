/*
 * Expects an already started application with its main frame showing.
 */
#include "app/ui/CMainApp.h"
#include "app/ui/CMainFrame.h"

#include <gtest/gtest.h>

TEST(AppStartup, MainFrameIsShownAndTopWindow) {
    // Fatal on null, because IsShown below dereferences the pointer.
    ASSERT_NE(g_main_frame, nullptr);
    EXPECT_EQ(wxTheApp->GetTopWindow(), g_main_frame);
    EXPECT_TRUE(g_main_frame->IsShown());
}
