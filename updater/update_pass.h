#pragma once

/// Fetches the signed update document and brings the product's four folders in line with it.
/// With no document, or one that does not verify or parse, it returns having touched nothing. A missing member or an
/// unusable folder ends it with a std::exception; what was updated until then stays.
void update_components();
