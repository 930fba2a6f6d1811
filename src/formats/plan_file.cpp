#include "plan_file.h"

#include "dxf_writer.h"
#include "room_writers.h"

namespace sensor_layout {

void writePlan(OutputBuffer& out, const Plan& plan, PlanFormat format, ListProgress* progress) {
    switch (format) {
        // A rectangle has no device schedule nor sheets: the command line
        // refuses them.
        case PlanFormat::Devices:
        case PlanFormat::Pdf:
        case PlanFormat::Csv: writeCsv(out, plan, progress); break;
        case PlanFormat::Json: writeJson(out, plan, progress); break;
        case PlanFormat::Dxf: writeDxf(out, plan, progress); break;
        case PlanFormat::Svg: writeSvg(out, plan, progress); break;
    }
    out.flush();
}

}  // namespace sensor_layout
