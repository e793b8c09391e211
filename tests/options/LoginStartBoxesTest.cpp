// The login check boxes: an entry on disk shown as it is, "Start minimized" kept for the next tick while
// the entry is off, a failure reported once with the box put back, and no home folder disabling both.
#include "options/widgets/LoginStartBoxes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr const char *kEntry = "autostart/org.horavox.HoraVox.desktop";

class LoginStartBoxesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testApplication(); }
    LoginStartBoxes &boxes(std::optional<AutostartEntry> entry)
    {
        m_boxes = std::make_unique<LoginStartBoxes>(
            std::move(entry), [this](const std::string &text) { reported.push_back(text); }, nullptr);
        return *m_boxes;
    }
    TempFolder home;
    std::vector<std::string> reported;
    std::unique_ptr<LoginStartBoxes> m_boxes;
};

TEST_F(LoginStartBoxesTest, ShowsTheEntryAndKeepsMinimizedForTheNextTick)
{
    std::filesystem::create_directory(home.file("autostart"));
    home.write(kEntry, "[Desktop Entry]\nExec=horavox -iconic\n");
    LoginStartBoxes &b = boxes(AutostartEntry(home.file("autostart"), "/usr/bin/horavox"));
    EXPECT_TRUE(b.LoginStart->isChecked());
    EXPECT_TRUE(b.LoginMinimized->isChecked());
    EXPECT_TRUE(b.LoginMinimized->isEnabled());

    QTest::mouseClick(b.LoginStart, Qt::LeftButton);
    EXPECT_FALSE(home.exists(kEntry));
    EXPECT_FALSE(b.LoginMinimized->isEnabled());
    EXPECT_TRUE(b.LoginMinimized->isChecked());

    QTest::mouseClick(b.LoginStart, Qt::LeftButton);
    EXPECT_NE(home.read(kEntry).find("Exec=/usr/bin/horavox -iconic\n"), std::string::npos)
        << home.read(kEntry);
    EXPECT_TRUE(reported.empty());
}

TEST_F(LoginStartBoxesTest, AFailureIsReportedOnceAndTheBoxGoesBack)
{
    home.write("config", "a file where the folder would be");
    LoginStartBoxes &b = boxes(AutostartEntry(home.file("config/autostart"), "/usr/bin/horavox"));
    QTest::mouseClick(b.LoginStart, Qt::LeftButton);
    EXPECT_FALSE(b.LoginStart->isChecked());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("cannot be written"), std::string::npos) << reported[0];
}

TEST_F(LoginStartBoxesTest, WithoutAHomeFolderBothBoxesAreDisabled)
{
    LoginStartBoxes &b = boxes(std::nullopt);
    EXPECT_FALSE(b.LoginStart->isEnabled());
    EXPECT_FALSE(b.LoginMinimized->isEnabled());
}

} // namespace
