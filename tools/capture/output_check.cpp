/*
 * Compares the files a run would write with those it reads, and with each other, and returns a
 * message for the first clash or an empty string. The inputs and the outputs are each gathered
 * into a list; PNGs already in the folder under names this run would use join the outputs for the
 * comparison with the inputs. The named files are then compared in pairs, and with the PNG names
 * still to be written.
 */
#include "tools/capture/output_check.h"

#include <string_view>
#include <vector>

#include "platform/hosts/files/same_file.h"
#include "platform/hosts/input/attract_show.h"
#include "platform/hosts/input/frame_number.h"
#include "tools/capture/recording.h"

namespace fs = std::filesystem;

namespace {

struct Output {
  const char* option;
  std::string path;
};

std::vector<Output> output_files(const RecordingOptions& r) {
  std::vector<Output> files;
  for (const Output& o : {Output{"--dump", r.dump}, Output{"--gif", r.gif},
                          Output{"--video", r.video}, Output{"--wav", r.wav}})
    if (!o.path.empty()) files.push_back(o);
  return files;
}

// Whether the run writes a PNG of this name into its --png folder.
bool is_png_of_run(const std::string& name, const RecordingOptions& r) {
  constexpr std::string_view HEAD = "frame-", TAIL = ".png";
  if (!name.starts_with(HEAD) || !name.ends_with(TAIL)) return false;
  // The digits are what lies between head and tail: frame-000120.png has 16 characters, less 10,
  // which leaves six.
  const std::string_view digits = std::string_view(name).substr(
      HEAD.size(), name.size() - std::min(name.size(), HEAD.size() + TAIL.size()));
  long frame = 0;
  // Building the name again refuses other spellings of a number: frame-12.png is not the run's,
  // which writes frame-000012.png. With every = 60, frame 120 counts and frame 90 does not.
  return parse_number(digits, 1, r.frames, frame) && frame % r.every == 0 &&
         png_name(frame) == name;
}

// The files already in the --png folder under the names of the run's PNGs.
std::vector<Output> pngs_there(const RecordingOptions& r) {
  std::vector<Output> pngs;
  std::error_code ec;
  if (!r.png_dir.empty())
    for (const fs::directory_entry& e : fs::directory_iterator(r.png_dir, ec))
      if (is_png_of_run(e.path().filename().string(), r)) pngs.push_back({"--png", e.path()});
  return pngs;
}

std::string two_outputs(const Output& a, const Output& b) {
  return std::string(a.option) + " " + a.path + " and " + b.option + " " + b.path +
         " are the same file: name two files";
}

}  // namespace

std::string output_conflict(const CaptureOptions& o, const fs::path& data) {
  std::vector<pc::RunInput> inputs = pc::data_folder_inputs(data);
  if (!o.key_file.empty()) inputs.push_back({"the key script", o.key_file});
  if (o.attract) inputs.push_back({"the show", pc::attract_show_file(*o.attract, data)});
  const std::vector<Output> files = output_files(o.outputs);
  std::vector<Output> written = files;
  for (Output& png : pngs_there(o.outputs)) written.push_back(std::move(png));
  for (const Output& out : written)
    if (const auto in = pc::input_at(out.path, inputs))
      return pc::same_file_error(out.option, out.path, *in);
  for (size_t i = 0; i < files.size(); ++i) {
    for (size_t j = i + 1; j < files.size(); ++j)
      if (pc::same_entry(files[i].path, files[j].path)) return two_outputs(files[i], files[j]);
    // This finds a clash with a PNG that does not exist yet, which the folder listing cannot show.
    const std::string name = fs::path(files[i].path).filename().string();
    if (!o.outputs.png_dir.empty() && is_png_of_run(name, o.outputs) &&
        pc::same_entry(files[i].path, fs::path(o.outputs.png_dir) / name))
      return two_outputs(files[i], {"--png", (fs::path(o.outputs.png_dir) / name).string()});
  }
  return {};
}
