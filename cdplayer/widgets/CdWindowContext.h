// What the CD player's windows work with: the player's state and rules, which outlive the windows,
// and the few services they use.
#pragma once

class CdPlayer;
class ErrorSink;
class HelpDesk;
class Profile;

struct CdWindowContext
{
    CdPlayer &player;
    Profile &profile; // "Horavox.ini": each window's placement, the [CD] Device= entry
    ErrorSink &errors;
    HelpDesk &help; // the player's Help button
};
