// Widget tests run on Qt's offscreen platform unless the environment asks for another, and with a desktop
// configuration folder of their own: what the user's desktop has set (a login entry) never shows in a
// test, and a test never writes there.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const int kOffscreen = (setenv("QT_QPA_PLATFORM", "offscreen", 0), 0);

struct OwnConfigFolder
{
    OwnConfigFolder()
    {
        char tmpl[] = "/tmp/horavox-test-config-XXXXXX";
        if (::mkdtemp(tmpl)) {
            path = tmpl;
            setenv("XDG_CONFIG_HOME", tmpl, 1);
        }
    }
    ~OwnConfigFolder()
    {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
    std::string path;
};
const OwnConfigFolder kConfig;

} // namespace
