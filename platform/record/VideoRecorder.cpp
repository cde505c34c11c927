/*
 * Encodes RGBA pictures and stereo float sound into an .mp4 or .webm file through FFmpeg. Open
 * sets up the encoders and the shared State and writes the header to a ".part" file. AddFrame
 * scales and encodes a picture; AddSound resamples into a queue that is cut into encoder-sized
 * pieces. Both end in Drain, which passes packets to the muxer. Finish comes last: it flushes all
 * stages, writes the trailer and renames the file. The first error is kept and makes later calls
 * fail, and without a successful Finish the partial file is removed.
 */
#include "platform/record/VideoRecorder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

namespace wl {
namespace {

// The ids serve as the fallback when no encoder is found by name, and name the codec in error
// messages.
struct Container {
    const char* muxer;
    std::vector<const char*> video;  // encoders by name, the first found wins
    AVCodecID videoId;
    std::vector<const char*> audio;
    AVCodecID audioId;
};

// Null for an extension the recorder does not write.
const Container* ContainerFor(const std::filesystem::path& file) {
    static const Container mp4{"mp4", {"libx264"}, AV_CODEC_ID_H264, {"aac"}, AV_CODEC_ID_AAC};
    // Without libopus, libvorbis is taken before any other Opus encoder is looked for.
    static const Container webm{"webm", {"libvpx-vp9"}, AV_CODEC_ID_VP9, {"libopus", "libvorbis"}, AV_CODEC_ID_OPUS};
    std::string ext = file.extension().string();
    // Lower-cased first, so "Clip.MP4" is accepted too.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".mp4") return &mp4;
    if (ext == ".webm") return &webm;
    return nullptr;
}

const AVCodec* FindEncoder(const std::vector<const char*>& names, AVCodecID id) {
    for (const char* n : names)
        if (const AVCodec* c = avcodec_find_encoder_by_name(n)) return c;
    // Any other encoder of the codec this FFmpeg has (a hardware one, say).
    return avcodec_find_encoder(id);
}

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

std::string CodecName(AVCodecID id) { return avcodec_get_name(id); }

}  // namespace

// Owns every FFmpeg object of one recording. Open fills it step by step and may give up at any
// point, so the destructor has to cope with members that are still null.
struct VideoRecorder::State {
    RecordingFormat format;
    std::filesystem::path target;
    std::filesystem::path temporary;
    AVFormatContext* muxer = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    // Converted sound waiting until there is enough for a whole encoder frame.
    AVAudioFifo* fifo = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    // Also the next picture's timestamp, as the video time base is one frame.
    long frames = 0;
    std::int64_t audioSamples = 0;  // sent to the audio encoder, at its rate
    bool headerWritten = false;
    bool finished = false;
    std::string encoder;
    std::string error;
    std::vector<std::uint8_t*> resampled;

    ~State() {
        if (scaler) sws_freeContext(scaler);
        if (resampler) swr_free(&resampler);
        if (fifo) av_audio_fifo_free(fifo);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        // The output file is closed separately, because freeing the format context does not close
        // it. The streams belong to the context and go with it.
        if (muxer) {
            if (muxer->pb) avio_closep(&muxer->pb);
            avformat_free_context(muxer);
        }
        // Runs after the file is closed. The error code is ignored, since a setup that failed
        // early has not created the file yet.
        if (!finished && !temporary.empty()) {
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
        }
    }

    // Keeps only the first message, as later failures tend to follow from it. Returns false so
    // that callers can return its result directly; a code of 0 means FFmpeg gave no reason to add.
    bool Fail(const std::string& what, int code) {
        if (error.empty()) error = what + (code < 0 ? " (" + AvError(code) + ")" : std::string());
        return false;
    }

    // Hands everything the encoder has ready to the muxer.
    bool Drain(AVCodecContext* codec, AVStream* stream) {
        for (;;) {
            const int r = avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants more input first, EOF that it has been flushed and is
            // empty; both end a normal drain.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return Fail("encoding failed", r);
            // Every picture lasts one frame, the last one too, so the file runs its full length.
            if (codec == video && packet->duration <= 0) packet->duration = 1;
            // The encoder counts in its own time base, while the muxer may have chosen another for
            // the stream when the header was written. From 1/60 to 1/15360, for example, picture 1
            // moves to 256.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer holds packets back as needed to write sound and pictures in time order,
            // and takes over the packet's data, so the same packet can be filled again.
            const int w = av_interleaved_write_frame(muxer, packet);
            if (w < 0) return Fail("cannot write to " + target.string(), w);
        }
    }

    // A null frame tells the encoder that no more input follows, and Drain then collects
    // everything it still held. Nothing can be sent to that encoder afterwards.
    bool Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
        const int r = avcodec_send_frame(codec, frame);
        if (r < 0) return Fail("encoding failed", r);
        return Drain(codec, stream);
    }

    // Whole encoder frames of sound from the queue; at the end, the rest too.
    bool EncodeQueuedSound(bool last) {
        // A frame size of 0 means the encoder takes any length, so 1024 is used.
        const int size = audio->frame_size > 0 ? audio->frame_size : 1024;
        // Whether the encoder accepts a final frame shorter than the rest.
        const bool smallLast = (audio->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0 ||
                               (audio->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0;
        // With a size of 1024 and 2500 samples queued, two frames go out and 452 samples stay for
        // the next call, or go out as well when last is set.
        while (av_audio_fifo_size(fifo) >= size || (last && av_audio_fifo_size(fifo) > 0)) {
            const int take = std::min(size, av_audio_fifo_size(fifo));
            // The encoder may still refer to the previous buffer, so each round lets go of it and
            // takes a new one. Unref also resets the format fields, which is why they are set
            // again each time.
            av_frame_unref(sound);
            sound->format = audio->sample_fmt;
            sound->sample_rate = audio->sample_rate;
            av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
            // An encoder that needs full frames gets the last one at full size: 452 samples are
            // read and the other 572 remain the silence written below.
            sound->nb_samples = take < size && !smallLast ? size : take;
            if (const int r = av_frame_get_buffer(sound, 0); r < 0) return Fail("out of memory for sound", r);
            av_samples_set_silence(sound->data, 0, sound->nb_samples, audio->ch_layout.nb_channels, audio->sample_fmt);
            if (av_audio_fifo_read(fifo, reinterpret_cast<void**>(sound->data), take) < take)
                return Fail("sound queue underrun", 0);
            // Timestamps count samples at the encoder's rate, matching its time base of 1/rate: 0,
            // 1024, 2048 and so on.
            sound->pts = audioSamples;
            audioSamples += sound->nb_samples;
            if (!Encode(audio, audioStream, sound)) return false;
        }
        return true;
    }
};

VideoRecorder::VideoRecorder(std::unique_ptr<State> state) : s_(std::move(state)) {}
VideoRecorder::~VideoRecorder() = default;

long VideoRecorder::framesWritten() const { return s_->frames; }
const std::string& VideoRecorder::encoderName() const { return s_->encoder; }
const std::string& VideoRecorder::error() const { return s_->error; }

// Checks in the order a user can act on: the file name, then the container, then the two encoders.
// It creates nothing, so it can be asked before a recording starts.
bool VideoRecorder::Supports(const std::filesystem::path& file, std::string& error) {
    const Container* c = ContainerFor(file);
    if (!c) {
        error = "cannot record to '" + file.string() + "': the file name must end in .mp4 (H.264) or .webm (VP9)";
        return false;
    }
    if (!av_guess_format(c->muxer, nullptr, nullptr)) {
        error = std::string("this FFmpeg (libavformat) cannot write ") + c->muxer + " files";
        return false;
    }
    if (!FindEncoder(c->video, c->videoId)) {
        error = "this FFmpeg (libavcodec) has no " + CodecName(c->videoId) + " encoder for " + c->muxer + " files" +
                (c->videoId == AV_CODEC_ID_H264 ? "; record to a .webm file (VP9) instead" : "");
        return false;
    }
    if (!FindEncoder(c->audio, c->audioId)) {
        error = "this FFmpeg (libavcodec) has no " + CodecName(c->audioId) + " encoder for " + c->muxer + " files";
        return false;
    }
    return true;
}

std::unique_ptr<VideoRecorder> VideoRecorder::Open(const std::filesystem::path& file, const RecordingFormat& format,
                                                   std::string& error) {
    if (!Supports(file, error)) return nullptr;
    // The encoders' statistics are no news to a player; their errors still are.
    av_log_set_level(AV_LOG_ERROR);
    // Supports has passed, so neither this lookup nor the FindEncoder calls below can come back
    // null.
    const Container& c = *ContainerFor(file);
    auto s = std::make_unique<State>();
    s->format = format;
    // YUV420P stores colour at half the width and height, so both are rounded down to even
    // numbers: 853 becomes 852, and a width of 1 becomes 0 and is refused below.
    s->format.width &= ~1;
    s->format.height &= ~1;
    if (s->format.width < 2 || s->format.height < 2 || format.fps <= 0 || format.sampleRate <= 0) {
        error = "cannot record a " + std::to_string(format.width) + "x" + std::to_string(format.height) + " picture";
        return nullptr;
    }
    s->target = file;
    s->temporary = file;
    // Written beside the target under another name, so that the final rename stays within one
    // directory.
    s->temporary += ".part";

    // Returning null destroys the State, which frees whatever has been set up so far.
    const auto fail = [&](const std::string& what, int code) {
        error = what + (code < 0 ? " (" + AvError(code) + ")" : std::string());
        return nullptr;
    };
    if (const int r = avformat_alloc_output_context2(&s->muxer, nullptr, c.muxer, s->temporary.c_str()); r < 0)
        return fail("cannot set up a " + std::string(c.muxer) + " file", r);

    // The pictures: every frame a key frame's worth of detail at a steady
    // quality, fast enough to keep up with the game.
    const AVCodec* vc = FindEncoder(c.video, c.videoId);
    s->encoder = vc->name;
    s->video = avcodec_alloc_context3(vc);
    s->video->width = s->format.width;
    s->video->height = s->format.height;
    s->video->time_base = AVRational{1, format.fps};
    s->video->framerate = AVRational{format.fps, 1};
    s->video->pix_fmt = AV_PIX_FMT_YUV420P;
    // At most two seconds between key frames, which bounds how far a player has to decode after a
    // seek.
    s->video->gop_size = format.fps * 2;
    // Some containers, MP4 among them, keep the codec's setup data in the file header instead of
    // in the packets. The encoder has to know before it is opened.
    if (s->muxer->oformat->flags & AVFMT_GLOBALHEADER) s->video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* vopts = nullptr;
    if (std::string(vc->name) == "libx264") {
        av_dict_set(&vopts, "preset", "veryfast", 0);
        av_dict_set(&vopts, "crf", "20", 0);
    } else if (std::string(vc->name) == "libvpx-vp9") {
        av_dict_set(&vopts, "deadline", "realtime", 0);
        av_dict_set(&vopts, "cpu-used", "8", 0);
        av_dict_set(&vopts, "row-mt", "1", 0);
        av_dict_set(&vopts, "crf", "32", 0);
        // libvpx treats crf as constant quality only when the bit rate is 0; otherwise the rate
        // acts as a limit.
        av_dict_set(&vopts, "b", "0", 0);
    }
    const int vr = avcodec_open2(s->video, vc, &vopts);
    // avcodec_open2 leaves the options it did not recognise in the dictionary, so it has to be
    // freed on success and failure alike.
    av_dict_free(&vopts);
    if (vr < 0) return fail(std::string("the ") + vc->name + " encoder does not open", vr);
    s->videoStream = avformat_new_stream(s->muxer, nullptr);
    s->videoStream->time_base = s->video->time_base;
    // Copied after opening, because the encoder fills in its setup data only then.
    avcodec_parameters_from_context(s->videoStream->codecpar, s->video);

    const AVCodec* ac = FindEncoder(c.audio, c.audioId);
    s->audio = avcodec_alloc_context3(ac);
    // The first format the encoder lists, else planar float; the resampler converts to whichever
    // it is.
    s->audio->sample_fmt = ac->sample_fmts ? ac->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    int rate = format.sampleRate;
    if (ac->supported_samplerates) {
        // The mixer's rate when the encoder takes it, else the nearest above (Opus: 48 kHz).
        int best = 0;
        // The list ends with 0. For 44100 against 48000, 24000, 16000, 12000 and 8000 the result
        // is 48000; if no rate is equal or higher, best stays 0 and the first listed is used.
        for (const int* r = ac->supported_samplerates; *r; ++r) {
            if (*r == format.sampleRate) best = *r;
            if (best != format.sampleRate && *r > format.sampleRate && (best == 0 || *r < best)) best = *r;
        }
        rate = best ? best : ac->supported_samplerates[0];
    }
    s->audio->sample_rate = rate;
    av_channel_layout_default(&s->audio->ch_layout, 2);
    s->audio->bit_rate = 160000;
    s->audio->time_base = AVRational{1, rate};
    if (s->muxer->oformat->flags & AVFMT_GLOBALHEADER) s->audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int r = avcodec_open2(s->audio, ac, nullptr); r < 0)
        return fail(std::string("the ") + ac->name + " encoder does not open", r);
    s->audioStream = avformat_new_stream(s->muxer, nullptr);
    s->audioStream->time_base = s->audio->time_base;
    avcodec_parameters_from_context(s->audioStream->codecpar, s->audio);

    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // Output settings come first, input second: interleaved stereo floats at the recording's rate
    // go in, the encoder's layout, format and rate come out.
    if (const int r = swr_alloc_set_opts2(&s->resampler, &s->audio->ch_layout, s->audio->sample_fmt, rate, &stereo,
                                          AV_SAMPLE_FMT_FLT, format.sampleRate, 0, nullptr);
        r < 0 || swr_init(s->resampler) < 0)
        return fail("cannot convert the sound for the encoder", r);
    // Room for four encoder frames, or 4096 samples for frames of 1024 or fewer; the queue grows
    // by itself if more is written.
    s->fifo = av_audio_fifo_alloc(s->audio->sample_fmt, 2, std::max(s->audio->frame_size, 1024) * 4);
    s->picture = av_frame_alloc();
    s->sound = av_frame_alloc();
    s->packet = av_packet_alloc();
    if (!s->fifo || !s->picture || !s->sound || !s->packet) return fail("out of memory", 0);
    s->picture->format = AV_PIX_FMT_YUV420P;
    s->picture->width = s->format.width;
    s->picture->height = s->format.height;
    if (const int r = av_frame_get_buffer(s->picture, 0); r < 0) return fail("out of memory for pictures", r);

    // The file is created only once both encoders are open, so an encoder that fails leaves
    // nothing on disk.
    if (const int r = avio_open(&s->muxer->pb, s->temporary.c_str(), AVIO_FLAG_WRITE); r < 0)
        return fail("cannot open " + s->target.string() + " for writing", r);
    if (const int r = avformat_write_header(s->muxer, nullptr); r < 0)
        return fail("cannot write the header of " + s->temporary.string(), r);
    s->headerWritten = true;
    return std::unique_ptr<VideoRecorder>(new VideoRecorder(std::move(s)));
}

// Takes width * height * 4 bytes. The size may differ from the recording's and may change between
// calls; the picture is stretched to the recording's size without keeping its proportions.
bool VideoRecorder::AddFrame(const std::uint8_t* rgba, int width, int height) {
    State& s = *s_;
    if (!s.error.empty() || s.finished) return false;
    if (width <= 0 || height <= 0) return s.Fail("an empty frame", 0);
    // Returns the same scaler while the sizes stay the same, and replaces it when they change.
    s.scaler = sws_getCachedContext(s.scaler, width, height, AV_PIX_FMT_RGBA, s.format.width, s.format.height,
                                    AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler) return s.Fail("cannot convert the frames for the encoder", 0);
    // The encoder may still hold the previous picture's buffer; this gives the frame a fresh one
    // in that case, so that the scaler does not draw over it.
    if (const int r = av_frame_make_writable(s.picture); r < 0) return s.Fail("out of memory for pictures", r);
    // Rows come bottom to top: start at the last and step backwards.
    const int stride = width * 4;
    // For a 4 by 3 picture the stride is 16: reading starts at byte 32 and goes to 16 and then 0,
    // which turns the picture upright.
    const std::uint8_t* top = rgba + static_cast<std::ptrdiff_t>(stride) * (height - 1);
    const int strides[1] = {-stride};
    sws_scale(s.scaler, &top, strides, 0, height, s.picture->data, s.picture->linesize);
    s.picture->pts = s.frames++;
    return s.Encode(s.video, s.videoStream, s.picture);
}

// A frame here is one sample for each of the two sides, so samples must hold frames * 2 floats.
bool VideoRecorder::AddSound(const float* samples, std::size_t frames) {
    State& s = *s_;
    if (!s.error.empty() || s.finished) return false;
    if (frames == 0) return true;
    // An upper bound that includes what the resampler kept from earlier calls; swr_convert returns
    // the real count, which may be 0 at first.
    const int out = swr_get_out_samples(s.resampler, static_cast<int>(frames));
    if (out < 0) return s.Fail("cannot convert the sound", out);
    int linesize = 0;
    std::uint8_t** data = nullptr;
    if (const int r = av_samples_alloc_array_and_samples(&data, &linesize, s.audio->ch_layout.nb_channels,
                                                         std::max(out, 1), s.audio->sample_fmt, 0);
        r < 0)
        return s.Fail("out of memory for sound", r);
    const auto* in = reinterpret_cast<const std::uint8_t*>(samples);
    const int got = swr_convert(s.resampler, data, out, &in, static_cast<int>(frames));
    bool ok = got >= 0;
    if (got > 0) ok = av_audio_fifo_write(s.fifo, reinterpret_cast<void**>(data), got) == got;
    // The samples and the array of channel pointers are two allocations, and the first is reached
    // through the second, so this order matters.
    av_freep(&data[0]);
    av_freep(&data);
    if (!ok) return s.Fail("cannot convert the sound", got);
    return s.EncodeQueuedSound(false);
}

// Flushes in the direction the data flows: resampler, queue, encoders, muxer, file. Calling it
// again after success does nothing and returns true; after a failure it reports the first error
// again.
bool VideoRecorder::Finish(std::string& error) {
    State& s = *s_;
    if (s.finished) return true;
    bool ok = s.error.empty();
    if (ok) {
        // What the resampler still holds, then the queue's last part-frame.
        int linesize = 0;
        std::uint8_t** data = nullptr;
        const int tail = swr_get_out_samples(s.resampler, 0);
        if (tail > 0 && av_samples_alloc_array_and_samples(&data, &linesize, s.audio->ch_layout.nb_channels, tail,
                                                           s.audio->sample_fmt, 0) >= 0) {
            // Null input tells the resampler to give up the samples it was holding for its filter.
            const int got = swr_convert(s.resampler, data, tail, nullptr, 0);
            if (got > 0) av_audio_fifo_write(s.fifo, reinterpret_cast<void**>(data), got);
            av_freep(&data[0]);
            av_freep(&data);
        }
        // Sound left in the queue has to reach the encoder before the null frame closes it.
        ok = s.EncodeQueuedSound(true) && s.Encode(s.audio, s.audioStream, nullptr) &&
             s.Encode(s.video, s.videoStream, nullptr);
    }
    if (ok) {
        if (const int r = av_write_trailer(s.muxer); r < 0) ok = s.Fail("cannot complete " + s.target.string(), r);
    }
    if (ok && s.muxer->pb) {
        // Closing writes out buffered data, so a full disk may show up only here. It also clears
        // pb, which keeps the destructor from closing the file twice.
        if (const int r = avio_closep(&s.muxer->pb); r < 0) ok = s.Fail("cannot complete " + s.target.string(), r);
    }
    if (ok) {
        std::error_code ec;
        // The target name is used only once the file is complete and closed.
        std::filesystem::rename(s.temporary, s.target, ec);
        if (ec) ok = s.Fail("cannot name the recording " + s.target.string() + ": " + ec.message(), 0);
    }
    // Stays false after a failure, which makes the destructor remove the partial file.
    s.finished = ok;
    if (!ok) error = s.error;
    return ok;
}

}  // namespace wl
