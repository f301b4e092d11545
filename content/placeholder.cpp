// Placeholder so that the content library has a source until the generator lands.
namespace content {}
