// The settings file: defaults, the reading rules, the save order and what a part-read start-up keeps.
#include "core/settings/SettingsFile.h"

#include "common/EConvertError.h"
#include "platform/Profile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

struct RecordingHost : SettingsLoadView, SettingsLoadHost
{
    std::vector<std::string> done;
    void showAnalogClock() override { done.push_back("analog"); }
    void registerHotKey() override { done.push_back("hotkey"); }
    void switchBalloonHintsOn() override { done.push_back("balloons"); }
    void setAnalogHandsColor(TColor c) override { done.push_back("hands " + std::to_string(c)); }
    void setAnalogBackColor(TColor c) override { done.push_back("back " + std::to_string(c)); }
    void setAnalogFaceColor(TColor c) override { done.push_back("face " + std::to_string(c)); }
    void hideSpeedBar() override { done.push_back("hide speed bar"); }
};

class SettingsFileTest : public ::testing::Test
{
protected:
    void write(const std::string &text) { m_folder.write("Horavox.ini", text); }
    std::string read() const { return m_folder.read("Horavox.ini"); }
    // Loads the file; returns the conversion error's text, or "" when loading went through.
    std::string load()
    {
        m_profile = std::make_unique<Profile>(m_path);
        m_profile->load();
        m_file = std::make_unique<SettingsFile>(*m_profile);
        try {
            m_file->load(m_settings, m_hotKey, m_host, m_host);
        } catch (const EConvertError &e) {
            return e.what();
        }
        return "";
    }
    void save()
    {
        m_file->write(m_settings, m_hotKey);
        ASSERT_TRUE(m_profile->save());
    }

    TempFolder m_folder;
    const std::string m_path = m_folder.file("Horavox.ini");
    std::unique_ptr<Profile> m_profile;
    std::unique_ptr<SettingsFile> m_file;
    TClockSettings m_settings;
    HotKeySettings m_hotKey;
    RecordingHost m_host;
};

} // namespace

TEST_F(SettingsFileTest, MissingFileGivesTheDefaults)
{
    ASSERT_EQ(load(), "");
    const TClockSettings &s = m_settings;
    EXPECT_TRUE(s.Digital);
    EXPECT_TRUE(s.PlayVoice);
    EXPECT_EQ(s.HowOften, 1);
    EXPECT_TRUE(m_hotKey.UseHotKey);
    EXPECT_EQ(m_hotKey.HotKey, 852);
    EXPECT_FALSE(s.PlayWave);
    EXPECT_EQ(s.WaveFile, "");
    EXPECT_EQ(s.BeforeAfter, 1);
    EXPECT_TRUE(s.TitleBarClock);
    EXPECT_TRUE(s.TitleBarRes);
    EXPECT_EQ(s.AllWindows, 1);
    EXPECT_FALSE(s.AutoStart);
    EXPECT_FALSE(s.ShowSec);
    EXPECT_FALSE(s.StayOnTop);
    EXPECT_TRUE(s.ShowHints);
    EXPECT_TRUE(s.BHints);
    EXPECT_EQ(s.FontColor, 8388608);
    EXPECT_EQ(s.FontName, "Times New Roman");
    EXPECT_EQ(s.FontStyle, "Regular");
    EXPECT_EQ(s.DisplayColor, 12632256);
    EXPECT_EQ(s.FaceColor, 16777215);
    EXPECT_EQ(s.BevelOuter, 2);
    EXPECT_EQ(s.BevelInner, 0);
    EXPECT_EQ(s.BevelWidth, 2);
    EXPECT_EQ(s.BorderWidth, 0);
    EXPECT_TRUE(s.SpeedBar);
    EXPECT_EQ(m_host.done, (std::vector<std::string>{"hotkey", "balloons", "hands 8388608", "back 12632256",
                                                     "face 16777215"}));
}

TEST_F(SettingsFileTest, ReadingRules)
{
    write("[Display]\nDigital=true\nSpeedBar=no\n[Options]\nAll Windows=False\nShow Sec=TRUE\n"
          "[Voice]\nHowOften=20\nHotKey=0\nWaveFile=" +
          std::string(120, 'w') + "\n[Font]\nFont Name=" + std::string(50, 'f') + "\nStyle=Bold\n");
    ASSERT_EQ(load(), "");
    EXPECT_FALSE(m_settings.Digital);
    EXPECT_TRUE(m_settings.SpeedBar);
    EXPECT_EQ(m_settings.AllWindows, 2);
    EXPECT_FALSE(m_settings.ShowSec);
    EXPECT_EQ(m_settings.HowOften, 20);
    EXPECT_EQ(m_settings.WaveFile.size(), 100u);
    EXPECT_EQ(m_settings.FontName.size(), 40u);
    EXPECT_EQ(m_host.done.front(), "analog");
    // HotKey 0: no hot key is registered.
    EXPECT_EQ(std::count(m_host.done.begin(), m_host.done.end(), "hotkey"), 0);
    save();
    const std::string text = read();
    EXPECT_NE(text.find("All Windows=False"), std::string::npos);
    EXPECT_NE(text.find("HowOften=20"), std::string::npos);
}

// Numbers are read unsigned into 16-bit fields and texts are cut; what a save writes reads back the same.
TEST_F(SettingsFileTest, NumbersBeyondTheirFieldAndCutTextsReadBackTheSameAfterASave)
{
    write("[Voice]\nHowOften=40000\nBeforeAfter=65535\n[Display]\nBevelWidth=99999999999\n[Font]\n"
          "Style=Bold            Italic\n");
    ASSERT_EQ(load(), "");
    const TClockSettings loaded = m_settings;
    EXPECT_EQ(loaded.HowOften, -25536);
    EXPECT_EQ(loaded.BeforeAfter, -1);
    EXPECT_EQ(loaded.FontStyle, "Bold"); // cut to 15 characters, without the blanks it then ends with
    save();
    EXPECT_NE(read().find("HowOften=40000\n"), std::string::npos);
    EXPECT_NE(read().find("BeforeAfter=65535\n"), std::string::npos);
    ASSERT_EQ(load(), "");
    EXPECT_EQ(m_settings, loaded);
}

TEST_F(SettingsFileTest, OnlyFalseHidesTheSpeedBar)
{
    write("[Display]\nSpeedBar=False\n");
    ASSERT_EQ(load(), "");
    EXPECT_FALSE(m_settings.SpeedBar);
    EXPECT_EQ(m_host.done.back(), "hide speed bar");
}

TEST_F(SettingsFileTest, HotKeyFlagIsWrittenUnderTwoSpellings)
{
    ASSERT_EQ(load(), "");
    save();
    EXPECT_NE(read().find("UseHotkey=True"), std::string::npos);
    ASSERT_EQ(load(), "");
    EXPECT_TRUE(m_hotKey.UseHotKey);
    m_hotKey.UseHotKey = false;
    save();
    EXPECT_NE(read().find("UseHotKey=False"), std::string::npos);
    EXPECT_EQ(read().find("UseHotkey"), std::string::npos);
    ASSERT_EQ(load(), "");
    EXPECT_FALSE(m_hotKey.UseHotKey);
}

TEST_F(SettingsFileTest, SaveWritesEveryKeyInOrderAndKeepsOtherLines)
{
    write("; my notes\n[Main]\nPlaceFlags=0\n[Extra]\nmine=1\n");
    ASSERT_EQ(load(), "");
    save();
    const std::string expected = "; my notes\n[Main]\nPlaceFlags=0\n[Extra]\nmine=1\n\n"
                                 "[Display]\nDigital=True\nColor=12632256\nFaceColor=16777215\nBevelOuter=2\n"
                                 "BevelInner=0\nBevelWidth=2\nBorderWidth=0\nSpeedBar=True\n\n"
                                 "[Voice]\nPlay Voice=True\nHowOften=1\nUseHotkey=True\nHotKey=852\n"
                                 "Play Wave=False\nBeforeAfter=1\nWaveFile=\n\n"
                                 "[Options]\nAuto Start=False\nTitle Bar Clock=True\nTitle Bar Res=True\n"
                                 "All Windows=True\nShow Sec=False\nStay On Top=False\nShow Hints=True\n"
                                 "BHints=True\n\n"
                                 "[Font]\nStyle=Regular\nColor=8388608\nFont Name=Times New Roman\n";
    EXPECT_EQ(read(), expected);
}

TEST_F(SettingsFileTest, BadColourStopsLoadingAndUnreadKeysKeepTheirText)
{
    write("[Font]\nColor=navy\nFont Name=Arial\n[Display]\nColor=255\nSpeedBar=False\nBevelWidth=5\n");
    EXPECT_EQ(load(), "'navy' is not a valid integer value");
    EXPECT_FALSE(m_file->wasRead(SettingsKey::FontName));
    EXPECT_TRUE(m_file->wasRead(SettingsKey::BHints));
    // An alarm command changes the interval; the keys after the bad colour were never read.
    m_settings.HowOften = 15;
    m_file->markChanged(SettingsKey::HowOften);
    save();
    const std::string text = read();
    EXPECT_NE(text.find("Color=navy"), std::string::npos);
    EXPECT_NE(text.find("Font Name=Arial"), std::string::npos);
    EXPECT_NE(text.find("Color=255"), std::string::npos);
    EXPECT_NE(text.find("SpeedBar=False"), std::string::npos);
    EXPECT_NE(text.find("BevelWidth=5"), std::string::npos);
    EXPECT_NE(text.find("HowOften=15"), std::string::npos);
    // Once the user sets the whole record (the options dialog), every key is written.
    m_settings.FontColor = 128;
    m_settings.FontName = "Courier";
    m_file->markAllChanged();
    save();
    EXPECT_NE(read().find("Font Name=Courier"), std::string::npos);
    EXPECT_NE(read().find("[Font]\nColor=128\n"), std::string::npos);
}

TEST(ParseColorValue, Texts)
{
    EXPECT_EQ(ParseColorValue("8388608"), 8388608);
    EXPECT_EQ(ParseColorValue("-16"), -16);
    EXPECT_EQ(ParseColorValue("$FF"), 255);
    EXPECT_EQ(ParseColorValue("-2147483648"), INT32_MIN);
    for (const char *bad : {"", "12a", "navy", "2147483648", "--1", "1 2"})
        EXPECT_THROW(ParseColorValue(bad), EConvertError) << bad;
    // A control byte in the text is shown, and does not end the message where it stands.
    try {
        ParseColorValue(std::string("dark\0blue\x1b", 10));
        ADD_FAILURE();
    } catch (const EConvertError &e) {
        EXPECT_STREQ(e.what(), "'dark\\x00blue\\x1B' is not a valid integer value");
    }
}
