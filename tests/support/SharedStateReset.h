#pragma once
// Puts the app's process-wide records back as a fresh start has them, for fixtures whose
// cases share one process. Kept here, not in the app: a fresh object of the class,
// assigned over the shared one, is the reset.

#include "AppCore/Account/FKUser.h"
#include "AppCore/Launch/SKAppVersionModel.h"

// Nobody signed in beyond the id the settings file keeps, every other field as at start-up.
inline void resetSignedInUser() { *FKUser::sharedInstance() = FKUser(); }

// No version record fetched, no prompt shown or put off, no advert handler.
inline void resetVersionRecord() { *SKAppVersionModel::sharedInstance() = SKAppVersionModel(); }
