/*
 * Keeps one list of GL functions, ENGINE_GL_FUNCTIONS, and expands it with different macros, so
 * that declarations and loading cannot drift apart. Here the list declares a pointer for each
 * entry in engine::gl, and Load fills those same pointers from the lookup it is given. The
 * pointers start out null, so Load must have returned true before renderer code calls through
 * them. A new GL call needs one more line in the list and nothing else, as both expansions pick it
 * up.
 */
#pragma once
// The OpenGL 3.3 core entry points the renderer calls, loaded at run time through the context's own lookup (EGL
// headless, or a window's context), so that the program links against no particular GL library.
#include <GL/glcorearb.h>

namespace engine::gl {

// X(name, type): gl<name>, of the type PFNGL<type>PROC.
#define ENGINE_GL_FUNCTIONS(X)                            \
    X(GetError, GETERROR)                                 \
    X(Enable, ENABLE)                                     \
    X(Disable, DISABLE)                                   \
    X(Viewport, VIEWPORT)                                 \
    X(Scissor, SCISSOR)                                   \
    X(ClearColor, CLEARCOLOR)                             \
    X(ClearDepth, CLEARDEPTH)                             \
    X(Clear, CLEAR)                                       \
    X(DepthFunc, DEPTHFUNC)                               \
    X(DepthMask, DEPTHMASK)                               \
    X(ColorMask, COLORMASK)                               \
    X(BlendFuncSeparate, BLENDFUNCSEPARATE)               \
    X(CullFace, CULLFACE)                                 \
    X(FrontFace, FRONTFACE)                               \
    X(PixelStorei, PIXELSTOREI)                           \
    X(ReadPixels, READPIXELS)                             \
    X(Finish, FINISH)                                     \
    X(GenTextures, GENTEXTURES)                           \
    X(DeleteTextures, DELETETEXTURES)                     \
    X(BindTexture, BINDTEXTURE)                           \
    X(ActiveTexture, ACTIVETEXTURE)                       \
    X(TexImage2D, TEXIMAGE2D)                             \
    X(TexSubImage2D, TEXSUBIMAGE2D)                       \
    X(TexParameteri, TEXPARAMETERI)                       \
    X(GenerateMipmap, GENERATEMIPMAP)                     \
    X(GenFramebuffers, GENFRAMEBUFFERS)                   \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS)             \
    X(BindFramebuffer, BINDFRAMEBUFFER)                   \
    X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D)         \
    X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER)   \
    X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)     \
    X(BlitFramebuffer, BLITFRAMEBUFFER)                   \
    X(GenRenderbuffers, GENRENDERBUFFERS)                 \
    X(DeleteRenderbuffers, DELETERENDERBUFFERS)           \
    X(BindRenderbuffer, BINDRENDERBUFFER)                 \
    X(RenderbufferStorage, RENDERBUFFERSTORAGE)           \
    X(GenBuffers, GENBUFFERS)                             \
    X(DeleteBuffers, DELETEBUFFERS)                       \
    X(BindBuffer, BINDBUFFER)                             \
    X(BufferData, BUFFERDATA)                             \
    X(BufferSubData, BUFFERSUBDATA)                       \
    X(GenVertexArrays, GENVERTEXARRAYS)                   \
    X(DeleteVertexArrays, DELETEVERTEXARRAYS)             \
    X(BindVertexArray, BINDVERTEXARRAY)                   \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)   \
    X(DisableVertexAttribArray, DISABLEVERTEXATTRIBARRAY) \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER)           \
    X(VertexAttrib4f, VERTEXATTRIB4F)                     \
    X(DrawArrays, DRAWARRAYS)                             \
    X(DrawElements, DRAWELEMENTS)                         \
    X(CreateShader, CREATESHADER)                         \
    X(ShaderSource, SHADERSOURCE)                         \
    X(CompileShader, COMPILESHADER)                       \
    X(GetShaderiv, GETSHADERIV)                           \
    X(GetShaderInfoLog, GETSHADERINFOLOG)                 \
    X(DeleteShader, DELETESHADER)                         \
    X(CreateProgram, CREATEPROGRAM)                       \
    X(AttachShader, ATTACHSHADER)                         \
    X(LinkProgram, LINKPROGRAM)                           \
    X(DeleteProgram, DELETEPROGRAM)                       \
    X(GetProgramiv, GETPROGRAMIV)                         \
    X(GetProgramInfoLog, GETPROGRAMINFOLOG)               \
    X(UseProgram, USEPROGRAM)                             \
    X(GetUniformLocation, GETUNIFORMLOCATION)             \
    X(GetActiveUniform, GETACTIVEUNIFORM)                 \
    X(Uniform1i, UNIFORM1I)                               \
    X(Uniform1f, UNIFORM1F)                               \
    X(Uniform2f, UNIFORM2F)                               \
    X(Uniform3f, UNIFORM3F)                               \
    X(Uniform4f, UNIFORM4F)                               \
    X(Uniform4fv, UNIFORM4FV)                             \
    X(UniformMatrix3fv, UNIFORMMATRIX3FV)                 \
    X(UniformMatrix4fv, UNIFORMMATRIX4FV)

// The two arguments give the pointer its name and its type: X(GenTextures, GENTEXTURES) becomes
// `inline PFNGLGENTEXTURESPROC GenTextures = nullptr;`. The type is a separate argument because
// the preprocessor cannot turn a name into capitals. `inline` gives the whole program one shared
// pointer, so what Load stores is seen wherever this header is included; without it each including
// file would define the same variable and linking would fail.
#define ENGINE_GL_DECLARE(name, type) inline PFNGL##type##PROC name = nullptr;
ENGINE_GL_FUNCTIONS(ENGINE_GL_DECLARE)
#undef ENGINE_GL_DECLARE

/// Looks every entry point up through `lookup`; false, with the first missing name in `missing`, when one is
/// not found.
bool Load(void* (*lookup)(const char* name), const char** missing);

}  // namespace engine::gl
