// A desktop for tests: windows with titles and owners, an active window, the free resources, and a
// record of which processes' windows were asked to close or minimize and which titles were written.
#pragma once

#include "platform/Desktop.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class FakeDesktop : public Desktop
{
public:
    int closeWindowsOfProcess(int pid) override
    {
        closed.push_back(pid);
        return windowsPerProcess;
    }
    void minimizeWindowsOfProcess(int pid) override { minimized.push_back(pid); }

    WindowId activeWindow() override { return titles.contains(active) ? active : 0; }
    WindowId ownerWindow(WindowId window) override
    {
        const auto it = owners.find(window);
        return it != owners.end() && titles.contains(it->second) ? it->second : 0;
    }
    std::string windowTitle(WindowId window) override
    {
        ++titleReads;
        const auto it = titles.find(window);
        return it != titles.end() ? it->second : std::string();
    }
    std::string ownWindowTitle(WindowId window) override
    {
        const auto own = ownTitles.find(window);
        const auto it = titles.find(window);
        if (it == titles.end())
            return {};
        return own != ownTitles.end() && it->second == written[window] ? own->second : it->second;
    }
    void setWindowTitle(WindowId window, const std::string &title) override
    {
        writes.emplace_back(window, title);
        const auto it = titles.find(window);
        if (it == titles.end())
            return;
        // The window's own title is kept at the first write; one it gave itself since is its own.
        if (!ownTitles.contains(window) || it->second != written[window])
            ownTitles[window] = it->second;
        it->second = written[window] = title;
    }
    void restoreWindowTitle(WindowId window) override
    {
        const auto own = ownTitles.find(window);
        if (own == ownTitles.end())
            return;
        restores.push_back(window);
        const auto it = titles.find(window);
        if (it != titles.end() && it->second == written[window])
            it->second = own->second;
        ownTitles.erase(own);
        written.erase(window);
    }

    void giveBackLeftTitles() override { ++giveBacks; }

    int freeResourcesPercent() override { return resources; }
    void follow(Following what) override { following = what; }

    void setTitleListener(std::function<void()> l) override { listener = std::move(l); }
    void watchTitle(WindowId window) override { watched = window; }

    // A program: a window appears, gives itself a title, goes away; the user activates a window.
    void open(WindowId window, const std::string &title, WindowId owner = 0)
    {
        titles[window] = title;
        if (owner)
            owners[window] = owner;
    }
    void retitle(WindowId window, const std::string &title) { titles[window] = title; }
    void destroy(WindowId window)
    {
        titles.erase(window);
        owners.erase(window);
    }
    void activate(WindowId window) { active = window; }
    // The desktop tells what changed, as its events would.
    void notify()
    {
        if (listener)
            listener();
    }

    std::vector<int> closed;
    std::vector<int> minimized;
    int windowsPerProcess = 1;

    std::map<WindowId, std::string> titles; // the windows there are, and their titles now
    std::map<WindowId, WindowId> owners;
    WindowId active = 0;
    int resources = 72;
    std::vector<std::pair<WindowId, std::string>> writes;
    std::vector<WindowId> restores;
    int titleReads = 0;
    int giveBacks = 0;
    std::function<void()> listener;
    WindowId watched = 0;
    Following following; // what the clock asked to be told of

private:
    std::map<WindowId, std::string> ownTitles;
    std::map<WindowId, std::string> written;
};
