#pragma once
// Fixture for the economy tests: fresh class-wide state, the test catalog
// (TestCatalog.json), the console kept quiet and every log message recorded.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "kit/economy/Catalog.h"
#include "kit/economy/EconomyState.h"
#include "kit/economy/StateSerializer.h"

namespace wl::economy {

// Failures show states and items as the game writes them, not as raw bytes.
inline void PrintTo(const EconomyState& state, std::ostream* os) { *os << StateSerializer::Serialize(state); }
inline void PrintTo(const InventoryItem& item, std::ostream* os) { *os << item.definitionKey << "#" << item.id; }

}  // namespace wl::economy

namespace wl::economy::test {

class EconomyTest : public ::testing::Test {
protected:
    EconomyTest() {
        Statics::ResetAll();
        Log::SetConsoleEnabled(false);
        logConnection_ = Log::OnMessage.Connect(
            [this](const std::string& message, const std::string&, LogType type) { log.emplace_back(type, message); });
    }
    ~EconomyTest() override {
        logConnection_.Reset();
        Log::SetConsoleEnabled(true);
        Statics::ResetAll();
    }

    static std::shared_ptr<const Catalog> LoadTestCatalog() {
        std::vector<std::string> problems;
        auto catalog = Catalog::LoadFile(std::string(WAKELINE_SOURCE_DIR) + "/tests/kit/economy/TestCatalog.json",
                                         &problems);
        EXPECT_TRUE(catalog) << (problems.empty() ? "" : problems.front());
        return std::make_shared<const Catalog>(catalog.value());
    }

    std::vector<std::string> Messages(LogType type) const {
        std::vector<std::string> out;
        for (const auto& [t, m] : log)
            if (t == type) out.push_back(m);
        return out;
    }

    std::shared_ptr<const Catalog> catalog = LoadTestCatalog();
    std::vector<std::pair<LogType, std::string>> log;

private:
    ScopedConnection logConnection_;
};

}  // namespace wl::economy::test
