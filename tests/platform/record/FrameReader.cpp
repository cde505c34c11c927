/*
 * Decodes a video from its beginning up to one wanted picture, turns that picture into tightly
 * packed RGB rows and averages parts of it. Packets go into the decoder and pictures come out at
 * their own pace, so reading and receiving alternate until the picture turns up or the decoder is
 * empty. Failures come back as text in the result's error, with no pixels. Once the file is open,
 * success and failure both end at the same release of FFmpeg's objects.
 */
#include "tests/platform/record/FrameReader.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace wl::test {

// Fractions become pixel bounds by cutting off the remainder: at width 360, 0.2 to 0.75 is columns
// 72 to 269. A part narrower than a pixel is widened to one. What reaches past the right or bottom
// edge is left out, and a part with no pixel inside gives zeros. x0 and y0 must not be negative.
VideoFrame::Mean VideoFrame::MeanOf(double x0, double y0, double x1, double y1) const {
    Mean m;
    const int left = static_cast<int>(x0 * width), right = std::max(left + 1, static_cast<int>(x1 * width));
    const int top = static_cast<int>(y0 * height), bottom = std::max(top + 1, static_cast<int>(y1 * height));
    long n = 0;
    for (int y = top; y < bottom && y < height; ++y)
        for (int x = left; x < right && x < width; ++x) {
            const std::uint8_t* p = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
            m.r += p[0];
            m.g += p[1];
            m.b += p[2];
            ++n;
        }
    if (n > 0) {
        m.r /= static_cast<double>(n);
        m.g /= static_cast<double>(n);
        m.b /= static_cast<double>(n);
    }
    return m;
}

VideoFrame ReadVideoFrame(const std::filesystem::path& file, int index) {
    VideoFrame out;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) != 0) {
        out.error = "cannot open " + file.string();
        return out;
    }
    const AVCodec* codec = nullptr;
    // Both ways of finding no stream end in a negative number, which leaves the decoder null and
    // leads to the one error below.
    const int stream = avformat_find_stream_info(format, nullptr) >= 0
                           ? av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0)
                           : -1;
    AVCodecContext* decoder = stream >= 0 ? avcodec_alloc_context3(codec) : nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    if (!decoder || avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(decoder, codec, nullptr) < 0) {
        out.error = "no video stream that decodes";
    } else {
        int seen = 0;
        bool got = false, draining = false;
        while (!got) {
            if (!draining) {
                const int read = av_read_frame(format, packet);
                if (read < 0) {
                    draining = true;
                    // A null packet tells the decoder that the input is over, so it hands out the
                    // pictures it was still holding back for reordering.
                    avcodec_send_packet(decoder, nullptr);
                } else {
                    if (packet->stream_index == stream) avcodec_send_packet(decoder, packet);
                    // Released for packets of other streams too, since each read hands over a new
                    // reference.
                    av_packet_unref(packet);
                }
            }
            int received = 0;
            // One packet may give no picture or several, so this receives until the decoder has
            // none ready.
            while (!got && (received = avcodec_receive_frame(decoder, frame)) == 0) {
                if (seen++ == index) {
                    got = true;
                    break;
                }
                av_frame_unref(frame);
            }
            // Before draining, a non-zero result only means that more packets are needed. While
            // draining it means there are no more pictures.
            if (!got && draining && received != 0) break;
        }
        if (!got) {
            // Everything has been decoded by now, so seen is the full count.
            out.error = "the file has " + std::to_string(seen) + " pictures";
        } else {
            out.width = frame->width;
            out.height = frame->height;
            // The scaler writes whole aligned blocks: its rows get room to spare.
            const int row = out.width * 3, stride = (row + 63) / 64 * 64;
            std::vector<std::uint8_t> padded(static_cast<std::size_t>(stride * (out.height + 1)));
            SwsContext* scale = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                               out.width, out.height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr,
                                               nullptr);
            std::uint8_t* rows[1] = {padded.data()};
            const int strides[1] = {stride};
            sws_scale(scale, frame->data, frame->linesize, 0, frame->height, rows, strides);
            sws_freeContext(scale);
            out.rgb.resize(static_cast<std::size_t>(row * out.height));
            // Drops the padding after each row, because MeanOf finds a pixel at (y * width + x) *
            // 3.
            for (int y = 0; y < out.height; ++y)
                std::copy_n(padded.begin() + static_cast<std::ptrdiff_t>(y) * stride, row,
                            out.rgb.begin() + static_cast<std::ptrdiff_t>(y) * row);
        }
    }
    // These calls accept null, so they also serve when no decoder was made.
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return out;
}

}  // namespace wl::test
