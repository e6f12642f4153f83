/*
 * Provides one shared, unchanging default state.
 */
#include "mobile/wire/OrvoHelperFolderCompareState.h"

namespace lumora {

const OrvoHelperFolderCompareState& OrvoHelperFolderCompareState::empty() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const OrvoHelperFolderCompareState state;
    return state;
}

}  // namespace lumora
