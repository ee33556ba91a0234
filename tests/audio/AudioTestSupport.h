#pragma once
// Temporary folders, small WAV files and the service fixture for the audio tests.
#include "audio/AudioSystem.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "hv_audio_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path = pattern + "/";
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path; // ends with '/'
};

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A canonical PCM WAV: 44-byte header, then the samples as given.
inline std::vector<std::uint8_t> WavBytes(int rate, int channels, int bitsPerSample, const std::vector<std::uint8_t>& data,
                                          std::uint16_t formatTag = 1)
{
    std::vector<std::uint8_t> bytes;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* text) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(text[i]));
    };
    const auto blockAlign = static_cast<std::uint16_t>(channels * bitsPerSample / 8);
    tag("RIFF");
    put32(static_cast<std::uint32_t>(36 + data.size()));
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(formatTag);
    put16(static_cast<std::uint16_t>(channels));
    put32(static_cast<std::uint32_t>(rate));
    put32(static_cast<std::uint32_t>(rate * blockAlign));
    put16(blockAlign);
    put16(static_cast<std::uint16_t>(bitsPerSample));
    tag("data");
    put32(static_cast<std::uint32_t>(data.size()));
    for (std::uint8_t byte : data)
        bytes.push_back(byte);
    return bytes;
}

// 16-bit samples, interleaved when stereo.
inline void WriteWav(const std::string& path, int rate, int channels, const std::vector<std::int16_t>& samples)
{
    std::vector<std::uint8_t> data;
    for (std::int16_t s : samples)
    {
        data.push_back(static_cast<std::uint8_t>(s & 0xff));
        data.push_back(static_cast<std::uint8_t>((s >> 8) & 0xff));
    }
    WriteBytes(path, WavBytes(rate, channels, 16, data));
}

// A mono clip of frames samples all equal to value (16384 is 0.5).
inline void WriteConstantWav(const std::string& path, int frames, std::int16_t value = 16384, int rate = 48000)
{
    WriteWav(path, rate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(frames), value));
}

// The service tests' base: the data and user folders in a temporary folder
// and the mixer in manual output, so the tests pull the mix themselves; both
// are put back afterwards. Fixtures release their objects before calling
// TearDown, which ends the service.
class AudioServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedData = DataFolder;
        savedUser = UserFolder;
        DataFolder = folder.path + "data/";
        UserFolder = folder.path + "user/";
        std::filesystem::create_directories(UserFolder);
        AudioSystem::SetOutputMode(MixerOutput::Manual);
    }

    void TearDown() override
    {
        audio.reset();
        AudioSystem::SetOutputMode(MixerOutput::Device);
        DataFolder = savedData;
        UserFolder = savedUser;
    }

    // Mixes frames and returns the left sample of the last one.
    float RenderLeft(int frames = 1)
    {
        std::vector<float> out(static_cast<std::size_t>(2 * frames));
        audio->GetMixer()->Render(out.data(), frames);
        return out[static_cast<std::size_t>(2 * frames - 2)];
    }

    TempFolder folder;
    std::string savedData, savedUser;
    std::unique_ptr<AudioSystem> audio;
};
