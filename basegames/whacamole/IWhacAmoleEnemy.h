#pragma once

namespace Kestro::BaseGames::WhacAmole {

/// What a whac-a-mole enemy offers a game: its active time and the show and hit hooks.
class IWhacAmoleEnemy {
public:
    virtual ~IWhacAmoleEnemy() = default;
    /// Seconds the enemy stays out before its spot hides it.
    virtual float ActiveTime() const = 0;
    virtual void ShownCallback() = 0;
    virtual void GetHitted() = 0;
};

}  // namespace Kestro::BaseGames::WhacAmole
