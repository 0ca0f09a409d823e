#pragma once
// Small media files made once per test run with ffmpeg: short videos and
// voice tracks, so the video pages play real files quickly.
#include <string>

namespace treatroom_test {

// A two-second 64x48 video without sound (30 frames a second).
const std::string& TwoSecondClip();
// A one-second video.
const std::string& OneSecondClip();
// A one-second mono tone as a 16-bit WAV.
const std::string& OneSecondVoice();

// Puts the video (as "Videos/<videoKey>.mp4") and the voice (as
// "Videos/Voices/<voiceKey>.wav") under the resource root `root`.
void AddVideo(const std::string& root, const std::string& videoKey, const std::string& file);
void AddVoice(const std::string& root, const std::string& voiceKey);

}  // namespace treatroom_test
