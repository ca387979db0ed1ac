// The app's marketing version, as the version check compares it.
extern const char* const VelmoraAppVersion = "1.0.0";
