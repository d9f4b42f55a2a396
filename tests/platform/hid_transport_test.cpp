#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/hid/hid_transport.h"

// No such device is attached: every opener gets nothing, and openers on
// several threads at once go through the library one at a time.
TEST(HidTransport, AbsentDeviceOpensToNothingFromAnyThread) {
    std::vector<std::thread> threads;
    std::atomic<int> opened {0};
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            for (int k = 0; k < 5; ++k)
                if (platform::SystemHidTransport().Open(0xFFFE, 0xFFFE)) ++opened;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(opened.load(), 0);
}
