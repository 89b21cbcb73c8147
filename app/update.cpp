#include "app/update.h"

namespace tavlora {

// Placeholder until the self-update lands: never blocks the sign-in.
VersionCheckOutcome VersiyonKontrol(const VersionCheckHost&) {
    return VersionCheckOutcome::Continue;
}

}  // namespace tavlora
