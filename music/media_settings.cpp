// The start directory and the media path.
#include "music/media_settings.h"

char startDirectory[MEDIA_PATH_BYTES];
