#pragma once

#include <optional>

// Whether the look turned between day and night since a surface was last styled. A surface is
// styled again on many occasions in the same look, and some of its parts keep what they drew:
// those are drawn again only when the look turned.
class LookTurn {
public:
    // Takes the look a styling is for; true when the last one was for the other.
    bool turned(bool night)
    {
        const bool turned = last_ && *last_ != night;
        last_ = night;
        return turned;
    }
    // Forgets the last look, for a surface made anew.
    void forget() { last_.reset(); }

private:
    std::optional<bool> last_;
};
